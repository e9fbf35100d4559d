// Play-only mode as the user runs it: RUX with /Pfile, the configuration from a file, and
// SDL's disk and dummy audio drivers standing for the sound card.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "model/cp437.h"
#include "platform/host_midi.h"
#include "song_files.h"
#include "startup/startup.h"

namespace rux::test {
namespace {

// A rate the timer can make (1193180 / 75), as the SetUp dialog and ruxtool keep PHertz.
constexpr uint16_t PHERTZ = 15909;
constexpr uint16_t IHERTZ = 16000;

// A MIDI port that takes everything and never answers.
class DeafPort : public HostMidiPort {
 public:
  void send(std::span<const uint8_t>) override {}
};

std::vector<uint8_t> readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PlayOnlyRun {
  explicit PlayOnlyRun(uint8_t outputDevice, const char* audioDriver = "dummy") {
    setenv("SDL_AUDIODRIVER", audioDriver, 1);
    setenv("SDL_DISKAUDIOFILE", (folder.path / "audio.raw").c_str(), 1);
    environment.programFile = "/proc/self/exe";
    environment.err = &err;
    environment.configFile = folder.path / "rux.cfg";
    writeConfig(environment.configFile, outputDevice, PHERTZ, IHERTZ);
    song = folder.path / "song.rxm";
    // A master volume of its own: play-only mode plays it as the song's start builds it.
    Module module = shortSong();
    module.header.masterVolume = 70;
    writeSong(module, song, IHERTZ);
  }
  ~PlayOnlyRun() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
  int run(const std::string& parameter) { return runRux({parameter}, out, environment); }

  ScratchFolder folder;
  StartupEnvironment environment;
  std::filesystem::path song;
  std::ostringstream out;
  std::ostringstream err;
};

// A four-track MOD of one pattern that breaks off in its first row: a song of one row.
std::vector<uint8_t> oneRowMod() {
  constexpr std::size_t SIGNATURE = 1080, PATTERNS = 1084, PATTERN_BYTES = 1024;
  std::vector<uint8_t> bytes(PATTERNS + PATTERN_BYTES, 0);
  std::copy_n("one row", 7, bytes.begin());
  bytes[950] = 1;  // song length
  bytes[951] = 127;
  std::copy_n("M.K.", 4, bytes.begin() + SIGNATURE);
  bytes[PATTERNS + 2] = 0x0D;  // row 1, track 1: D00
  return bytes;
}

void writeBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// How many frames at the start (each of `channels` bytes) are silence, all 128.
std::size_t silentFrames(const std::vector<uint8_t>& bytes, int channels) {
  std::size_t n = 0;
  while ((n + 1) * std::size_t(channels) <= bytes.size() &&
         std::all_of(bytes.begin() + std::ptrdiff_t(n * channels), bytes.begin() + std::ptrdiff_t((n + 1) * channels),
                     [](uint8_t b) { return b == 128; }))
    ++n;
  return n;
}

// The audio ruxtool render makes of the song for a device kind: the WAV file's data.
std::vector<uint8_t> ruxtoolRender(const std::filesystem::path& song, int kind, const std::filesystem::path& wav) {
  const std::string command = "\"" RUX_BUILD_DIR "/ruxtool\" render '" + song.string() + "' '" + wav.string() +
                              "' --kind " + std::to_string(kind) + " --phertz " + std::to_string(PHERTZ) +
                              " 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::vector<uint8_t> bytes = readFile(wav);
  return bytes.size() > 44 ? std::vector<uint8_t>(bytes.begin() + 44, bytes.end()) : std::vector<uint8_t>{};
}

TEST(PlayOnly, DiskAudioIsTheSongAsRendered) {
  // The speaker, a converter, the Sound Blaster (both modes), a converter pair, the FM chip.
  const std::pair<uint8_t, int> devices[] = {{0, 0}, {1, 1}, {5, 2}, {12, 4}, {6, 3}, {19, 6}};
  for (auto [device, kind] : devices) {
    SCOPED_TRACE(int(device));
    PlayOnlyRun run(device, "disk");
    ASSERT_EQ(run.run("/P" + run.song.string()), 0);
    EXPECT_EQ(run.out.str(), "") << "no farewell line, nothing else";

    const Rendered rendered = renderFrames(run.song, device, PHERTZ);
    EXPECT_TRUE(ruxtoolRender(run.song, kind, run.folder.path / "song.wav") == rendered.frames)
        << "ruxtool render makes the same frames";
    std::vector<uint8_t> written = readFile(run.folder.path / "audio.raw");
    const std::size_t channels = std::size_t(rendered.channels);
    ASSERT_GT(rendered.frames.size(), 1000u);
    // The device opens paused and may put out a buffer of silence before the song starts.
    const std::size_t lead = silentFrames(rendered.frames, rendered.channels);
    const std::size_t silence = silentFrames(written, rendered.channels);
    ASSERT_LT(lead * channels, rendered.frames.size());
    ASSERT_GE(silence, lead);
    written.erase(written.begin(), written.begin() + std::ptrdiff_t((silence - lead) * channels));
    ASSERT_GE(written.size(), rendered.frames.size()) << "the whole song was written";
    EXPECT_TRUE(std::equal(rendered.frames.begin(), rendered.frames.end(), written.begin()));
    // After the song's end the device holds its last value.
    for (std::size_t i = rendered.frames.size(); i < written.size(); ++i)
      ASSERT_EQ(written[i], rendered.held[(i - rendered.frames.size()) % channels]) << "byte " << i;
  }
}

TEST(PlayOnly, DummyAudioPlaysInRealTimeToTheSongsEnd) {
  PlayOnlyRun run(1, "dummy");
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(run.run("/P" + run.song.string()), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  const double songSeconds = double(renderFrames(run.song, 1, PHERTZ).frames.size()) / PHERTZ;
  EXPECT_GE(seconds, songSeconds * 0.8) << "played in real time, not as fast as it could";
  EXPECT_EQ(run.out.str(), "");
}

TEST(PlayOnly, WithoutASoundCardTheTimerKeepsTime) {
  PlayOnlyRun run(1, "no-such-driver");
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(run.run("/P" + run.song.string()), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  EXPECT_GE(seconds, double(renderFrames(run.song, 1, PHERTZ).frames.size()) / PHERTZ * 0.8);
}

struct Refusal {
  const char* what;
  uint8_t outputDevice;
  const char* audioDriver;
  bool midiPort;
  std::string parameterSuffix;  // appended to the song's path
  int exitCode;
  const char* text;
};

TEST(PlayOnly, RefusalsEndWithTheirCodeAndText) {
  const Refusal refusals[] = {
      {"no such file", 1, "dummy", false, ".missing", 5, "File not found!\n"},
      {"no MPU-401", 13, "dummy", false, "", 9, "MPU does not respond.\n"},
      {"no Sound Blaster MIDI", 17, "dummy", false, "", 9, "Sound Blaster does not respond.\n"},
      {"no Akai", 14, "dummy", true, "", 10, "Akai does not respond.\n"},
      {"no sound card for the Sound Blaster", 5, "no-such-driver", false, "", 11, "Sound Blaster does not respond.\n"},
      {"no sound card for the 80386 Sound Blaster", 12, "no-such-driver", false, "", 11,
       "Sound Blaster does not respond.\n"},
  };
  for (const Refusal& r : refusals) {
    PlayOnlyRun run(r.outputDevice, r.audioDriver);
    Module marked = shortSong();
    marked.samples[0].midiFlags = 0x40;  // for the sampler: a recorder never answers
    writeSong(marked, run.song, IHERTZ);
    run.environment.openMidi = [present = r.midiPort](MidiInputQueue&) -> std::unique_ptr<HostMidiPort> {
      if (!present) return nullptr;
      return std::make_unique<DeafPort>();
    };
    EXPECT_EQ(run.run("/P" + run.song.string() + r.parameterSuffix), r.exitCode) << r.what;
    EXPECT_EQ(run.out.str(), r.text) << r.what;
  }
}

// The name after /P is found as Alt-L finds it: a letter beyond ASCII as typed, in any case,
// and the module extension added to a name without one.
TEST(PlayOnly, NamesAreFoundAsTheEditorFindsThem) {
  PlayOnlyRun run(1);
  const std::filesystem::path accented = run.folder.path / "pk\xC3\xB6.rxm";  // pkö.rxm
  std::filesystem::copy_file(run.song, accented);
  struct Case {
    std::string name;
  } cases[] = {{accented.string()},
               {(run.folder.path / "PK\xC3\x96.RXM").string()},
               {(run.folder.path / "song").string()},
               {(run.folder.path / "Song").string()}};
  for (const Case& c : cases) {
    run.out.str("");
    EXPECT_EQ(run.run("/P" + c.name), 0) << c.name;
    EXPECT_EQ(run.out.str(), "") << c.name;
  }
}

// STM, MTM and MOD files are read by their importers, as ruxtool reads them: their messages go
// to standard error, their refusals end with the codes of the module loader's.
TEST(PlayOnly, ForeignModulesPlayThroughTheirImporters) {
  PlayOnlyRun run(1);
  writeBytes(run.folder.path / "tune.mod", oneRowMod());
  writeBytes(run.folder.path / "bad.stm", std::vector<uint8_t>(2000, 'x'));
  writeBytes(run.folder.path / "short.mod", std::vector<uint8_t>(100, 0));
  writeBytes(run.folder.path / "notes.txt", oneRowMod());
  // Another tracker's module named as RUX's.
  std::vector<uint8_t> med = {'M', 'M', 'D', '0'};
  med.resize(3000, 'x');
  writeBytes(run.folder.path / "med.rxm", med);
  const std::string folder = run.folder.path.string() + "/";
  struct Case {
    std::string name;
    int exitCode;
    std::string out, err;
  } cases[] = {
      {"tune.mod", 0, "", ""},
      {"TUNE.MOD", 0, "", ""},
      {"bad.stm", 13, "", "Not a STM-file! Can't load.\n"},
      {"short.mod", 12, "", "File is cut short! Can't load.\n"},
      // The parameter is taken in capitals, the name with it.
      {"none.mtm", 5, "", "File \"" + dosUpperCase(folder) + "NONE.MTM\" not found!\n"},
      {"notes.txt", 13, "Not a module file! Can't play.\n", ""},
      {"med.rxm", 13, "Not a module file! Can't play.\n", ""},
  };
  for (const Case& c : cases) {
    run.out.str("");
    run.err.str("");
    EXPECT_EQ(run.run("/P" + folder + c.name), c.exitCode) << c.name;
    EXPECT_EQ(run.out.str(), c.out) << c.name;
    EXPECT_EQ(run.err.str(), c.err) << c.name;
  }
}

TEST(PlayOnly, TooNewAModuleIsRefused) {
  PlayOnlyRun run(1);
  std::vector<uint8_t> bytes = readFile(run.song);
  bytes[32] = uint8_t((bytes[32] & 0xC0) | 2);
  std::ofstream(run.song, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  EXPECT_EQ(run.run("/P" + run.song.string()), 7);
  EXPECT_EQ(run.out.str(), "Can't load. Update your RUX!\n");
}

// A damaged settings file is named on standard error before the song is read.
TEST(PlayOnly, ADamagedSettingsFileIsNamedOnStandardError) {
  PlayOnlyRun run(1);
  std::vector<uint8_t> config = readFile(run.environment.configFile);
  config[487] = 0;
  writeBytes(run.environment.configFile, config);
  writeBytes(run.song, {});
  run.run("/P" + run.song.string());
  EXPECT_EQ(run.err.str().substr(0, run.err.str().find('\n') + 1),
            "Settings file \"" + run.environment.configFile.string() + "\" not used: its end mark is missing.\n");
  EXPECT_EQ(readFile(run.environment.configFile), config);
}

// An empty file, or one that ends inside its header, is no song to play.
TEST(PlayOnly, AFileCutShortIsRefused) {
  PlayOnlyRun run(1);
  std::vector<uint8_t> bytes = readFile(run.song);
  for (std::size_t size : {std::size_t(0), std::size_t(500), bytes.size() - 1}) {
    std::ofstream(run.song, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
    run.out.str("");
    EXPECT_EQ(run.run("/P" + run.song.string()), 12) << size;
    EXPECT_EQ(run.out.str(), "File is cut short! Can't play.\n") << size;
  }
}

TEST(PlayOnly, SoundBlasterPlaysWhenTheSoundCardOpens) {
  PlayOnlyRun run(5, "disk");
  ASSERT_EQ(run.run("/P" + run.song.string()), 0);
  EXPECT_EQ(run.out.str(), "");
  EXPECT_FALSE(readFile(run.folder.path / "audio.raw").empty());
}

// The binary itself, with a key typed before it starts: playing ends at once and the key is
// still there for whoever reads the input next.
TEST(PlayOnly, TheKeyThatEndsPlayingStaysUnread) {
  PlayOnlyRun run(1);
  const std::filesystem::path home = run.folder.path / "config";
  writeConfig(home / "rux" / "rux.cfg", 1, PHERTZ, IHERTZ);
  const std::filesystem::path result = run.folder.path / "after.txt";
  const std::string command = "cd '" + run.folder.path.string() + "' && printf x | XDG_CONFIG_HOME='" + home.string() +
                              "' SDL_AUDIODRIVER=dummy sh -c '\"" RUX_BUILD_DIR
                              "/rux\" /Psong.rxm; echo \"code $?\"; cat' > '" +
                              result.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(result);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "code 0\nx");
}

}  // namespace
}  // namespace rux::test
