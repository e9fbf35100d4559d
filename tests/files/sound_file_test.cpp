// Load samples and Save samples with the sound files musicians have, made with sox: the
// lengths the slots get, the pitch a song plays them at, the loops they keep, the WAV files
// Save samples writes, and what becomes of damaged and hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/output_codes.h"
#include "files/file_io.h"
#include "files/foreign_module.h"
#include "files/sample_file.h"
#include "files/song_render.h"
#include "files/wav_file.h"
#include "files_session.h"
#include "platform/audio_devices.h"
#include "tests/support/foreign_files.h"
#include "tests/support/measured_pitch.h"
#include "tests/support/rendered_wav.h"
#include "tests/support/song_builder.h"
#include "tests/support/sox.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

// Checks loading and saving of samples by giving the real code files on disk and looking at the
// slots, messages and bytes that come out. The input comes from sox, or is built or patched byte
// by byte where a loop, a wrong field or an exact header is needed. Tests put file names into
// module slots, call load(), then read lengths, loops and data back from the module and messages
// from the dialog. Module and dialog are shared fixture state, so tests that load repeatedly reset
// both before each pass. Expected lengths follow from duration times IHERTZ, whatever rate the
// file has.
constexpr uint16_t IHERTZ = 8448;
// The output rate of rendered songs. renderedNote() renders at it and the pitch measurement must
// be given the same value, or the measured hertz would be off by the ratio of the two.
constexpr uint16_t PHERTZ = 10026;
constexpr double TONE = 440.0;

void putLe32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = uint8_t(v >> (8 * i));
}
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void appendLe32(std::vector<uint8_t>& b, uint32_t v) {
  b.resize(b.size() + 4);
  putLe32(b, b.size() - 4, v);
}
void appendBe(std::vector<uint8_t>& b, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}
void appendText(std::vector<uint8_t>& b, const char* text) { b.insert(b.end(), text, text + 4); }

// Where a RIFF file's chunk starts (the offset of its id), or 0.
std::size_t chunkAt(const std::vector<uint8_t>& wav, const char* id) {
  // Chunks start at 12, after the RIFF id, the size and the form type. Each step skips the 8-byte
  // chunk header, the data and, for an odd size, the pad byte that the size does not count: a
  // chunk of 5 bytes takes 14.
  for (std::size_t at = 12; at + 8 <= wav.size(); at += 8 + le32(wav, at + 4) + (le32(wav, at + 4) & 1))
    if (std::equal(id, id + 4, wav.begin() + std::ptrdiff_t(at))) return at;
  // 0 can stand for "not found" because the file's own RIFF id is there, so no chunk can start at
  // it.
  return 0;
}

// A WAV file with a smpl chunk holding one forward loop (end included, as the chunk has it)
// added at its end.
std::vector<uint8_t> withSamplerLoop(std::vector<uint8_t> wav, uint32_t start, uint32_t lastFrame) {
  // The body is 15 words of 4 bytes, hence 60: nine of sampler settings, where the eighth gives
  // the number of loops, then six for the loop itself. In those six, type 0 is a forward loop and
  // a play count of 0 repeats without end.
  appendText(wav, "smpl");
  appendLe32(wav, 60);
  for (uint32_t v : {0u, 0u, 0u, 60u, 0u, 0u, 0u, 1u, 0u, 0u, 0u, start, lastFrame, 0u, 0u}) appendLe32(wav, v);
  // The size at offset 4 counts the bytes after the first 8, so it has to be written anew once the
  // chunk is appended. Without this the new chunk would lie outside the declared file.
  putLe32(wav, 4, uint32_t(wav.size() - 8));
  return wav;
}

// An 8-bit mono AIFF file at 8000 Hz (COMM, MARK, INST, SSND) whose sustain loop runs from
// marker 1 to marker 2.
std::vector<uint8_t> aiffWithSustainLoop(const std::vector<uint8_t>& data, uint32_t begin, uint32_t end) {
  auto chunk = [](std::vector<uint8_t>& out, const char* id, const std::vector<uint8_t>& body) {
    appendText(out, id);
    // The size is that of the body alone. The pad byte added for an odd body is left out of it, as
    // IFF files require, but it does count in the enclosing FORM size.
    appendBe(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
  };
  std::vector<uint8_t> comm;
  appendBe(comm, 1, 2);
  // The count is in frames, which equals the number of bytes only because the sound is mono and
  // 8-bit.
  appendBe(comm, data.size(), 4);
  appendBe(comm, 8, 2);
  // 8000 as an 80-bit extended number: exponent 16383 + 12, mantissa 8000 << 51.
  appendBe(comm, 16383 + 12, 2);
  // The mantissa holds its leading 1 explicitly in bit 63. 8000 lies between 4096 and 8192, so its
  // top bit is bit 12, and shifting by 51 brings it to 63.
  appendBe(comm, uint64_t(8000) << 51, 8);
  std::vector<uint8_t> mark;
  appendBe(mark, 2, 2);
  for (auto [id, position] : {std::pair{1u, begin}, std::pair{2u, end}}) {
    appendBe(mark, id, 2);
    appendBe(mark, position, 4);
    appendBe(mark, 0, 2);  // an empty name and its pad byte
  }
  // Base note, detune, note range, velocity range and a two-byte gain. The sustain and release
  // loops follow as three 16-bit values each: play mode, begin marker, end marker. Markers are
  // named by id, so these must match the ids in MARK.
  std::vector<uint8_t> inst{60, 0, 0, 127, 1, 127, 0, 0};
  for (uint64_t v : {1, 1, 2, 0, 0, 0}) appendBe(inst, v, 2);  // sustain: forward, markers 1 to 2
  // The sound data follow two 32-bit fields, offset and block size, both 0 here.
  std::vector<uint8_t> ssnd(8, 0);
  for (uint8_t b : data) ssnd.push_back(uint8_t(b ^ 0x80));  // AIFF's 8-bit data is signed
  std::vector<uint8_t> body;
  appendText(body, "AIFF");
  chunk(body, "COMM", comm);
  chunk(body, "MARK", mark);
  chunk(body, "INST", inst);
  chunk(body, "SSND", ssnd);
  std::vector<uint8_t> file;
  appendText(file, "FORM");
  appendBe(file, body.size(), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

class SoundFiles : public FilesSession {
 protected:
  void SetUp() override {
    FilesSession::SetUp();
    config.setDirectory(DIR_SAMPLES, dir.string() + "/");
    // Fixed here because the lengths and loop points expected below are worked out from this rate.
    config.setIHertz(IHERTZ);
  }
  // Loads the files named in the module's slots, so the names must be assigned first. Whatever is
  // reported ends up in dialog.messages.
  void load() { loadSamples(module, engine, config, state, dialog, sounds); }
  std::vector<uint8_t> data(int slot) const { return test::sampleData(module, slot); }
  std::string path(const std::string& name) const { return config.directory(DIR_SAMPLES) + name; }
  // A tone made by sox into the samples folder.
  void tone(const std::string& name, const std::string& options, double seconds, double hertz = TONE) {
    // A failed ASSERT leaves only this helper. The calling test runs on, and its later checks fail
    // too.
    ASSERT_TRUE(test::soxTone(dir / name, options, seconds, hertz)) << name;
  }
  // The file must exist already, since the result is dereferenced without a test.
  std::vector<uint8_t> bytesOf(const std::string& name) const { return *readWholeFile(dir / name); }
  // A song of one pattern: a C4 of the slot on track 1, rows enough for seconds at tempo 120.
  std::vector<uint8_t> renderedNote(int slot, double seconds) {
    // Tempo 120 gives 8 rows a second, so a note of 1.0 s needs 8 rows. The other patterns get no
    // rows. This lays out the patterns of the fixture's module anew, so call it after the checks
    // on the loaded state.
    test::layoutPatterns(module, [seconds](int p) { return p == 1 ? int(seconds * 8) : 0; });
    module.setEvent(1, 0, 0, test::note(0x40, uint8_t(slot)));
    AudioDevices devices;
    // Hides the fixture's engine: the song is rendered by a fresh one on the same arena, which
    // holds the loaded sample data.
    Engine engine(module.arena);
    SongRender render(module, engine, KIND_JDAC, config.sbPort(), PHERTZ, IHERTZ, devices);
    const std::vector<uint8_t> wav = test::renderedWav(render);
    return {wav.begin() + WAV_HEADER_BYTES, wav.end()};
  }
};

TEST_F(SoundFiles, EachFormatLoadsItsLengthAtIHertzAndPlaysAtItsPitch) {
  RUX_SKIP_WITHOUT_SOX();
  struct Case {
    const char* what;
    const char* name;
    const char* options;
  };
  const Case cases[] = {
      {"a 44.1 kHz 16-bit stereo WAV", "TONE.WAV", "-t wav -r 44100 -b 16 -c 2"},
      {"a 22.05 kHz mono AIFF", "TONE.AIF", "-t aiff -r 22050 -c 1"},
      {"a 48 kHz FLAC", "TONE.FLAC", "-t flac -r 48000 -c 1"},
      {"an Ogg Vorbis file", "TONE.OGG", "-t ogg -r 32000 -c 2"},
      {"a 96 kHz 24-bit WAV (a rate above 16 bits)", "HIGH.WAV", "-t wav -r 96000 -b 24 -c 1"},
      {"a 32-bit float WAV", "FLOAT.WAV", "-t wav -r 16000 -e floating-point -b 32 -c 1"},
      {"a 4 kHz unsigned 8-bit WAV (grows)", "LOW.WAV", "-t wav -r 4000 -b 8 -e unsigned-integer -c 1"},
  };
  constexpr double SECONDS = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.messages.clear();
    // An empty module for each format, so that a failed load cannot pass on the sound left by the
    // case before.
    module = Module();
    tone(c.name, c.options, SECONDS);
    module.samples[0].name.assign(c.name);
    load();
    // The text after << is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dialog.messages.empty()) << dialog.messages.front();
    EXPECT_NEAR(module.samples[0].length, std::lround(SECONDS * IHERTZ), 1);
    expectSoundLayout(module);
    const std::vector<uint8_t> frames = renderedNote(0, SECONDS);
    // Cents are hundredths of a semitone, 1200 to the octave. The limit of 10 allows about 2.5 Hz
    // either way at 440 Hz.
    const double cents = 1200 * std::log2(test::measuredPitch(frames, PHERTZ) / TONE);
    EXPECT_LT(std::abs(cents), 10.0) << cents << " cents";
  }
}

TEST_F(SoundFiles, ASoundConvertsAsRuxsOwnSampleFileOfTheSameBytes) {
  RUX_SKIP_WITHOUT_SOX();
  // The same bytes at 16896 Hz (shrunk), 4224 Hz (grown) and IHertz, as WAV and as BJH.
  for (uint16_t rate : {uint16_t(16896), uint16_t(4224), IHERTZ}) {
    SCOPED_TRACE(rate);
    module = Module();
    const std::string options = "-t wav -r " + std::to_string(rate) + " -b 8 -e unsigned-integer -c 1";
    tone("SAME.WAV", options, 0.3, 1000);
    const std::vector<uint8_t> wav = bytesOf("SAME.WAV");
    const std::size_t frames = chunkAt(wav, "data");
    ASSERT_NE(frames, 0u);
    // RUX's header here is the three letters, the rate with its low byte first, and two zero
    // bytes; the raw samples follow. 16896 is 0x4200 and gives 0x00, 0x42.
    std::vector<uint8_t> bjh{'B', 'J', 'H', uint8_t(rate), uint8_t(rate >> 8), 0, 0};
    const auto first = wav.begin() + std::ptrdiff_t(frames + 8);
    // The length comes from the chunk's size and not from the end of the file, so a pad byte or a
    // later chunk does not get into the copy.
    bjh.insert(bjh.end(), first, first + std::ptrdiff_t(le32(wav, frames + 4)));
    write("SAME.SMP", bjh);
    module.samples[0].name.assign("SAME.WAV");
    module.samples[1].name.assign("SAME.SMP");
    load();
    EXPECT_TRUE(dialog.messages.empty());
    // Two empty slots would also compare equal, so the sound must be shown to be there.
    EXPECT_GT(module.samples[0].length, 0);
    EXPECT_EQ(data(0), data(1));
  }
}

TEST_F(SoundFiles, FilesAreKnownByTheirContentNotTheirNames) {
  RUX_SKIP_WITHOUT_SOX();
  tone("KICK", "-t wav -r 8448 -b 8 -e unsigned-integer -c 1", 0.1);
  // The bytes 0x00, 0x21 are the rate 0x2100, which is 8448. At IHertz nothing is converted, so 7,
  // 8, 9 must come back unchanged.
  write("OLD.WAV", {'B', 'J', 'H', 0x00, 0x21, 0, 0, 7, 8, 9});
  module.samples[0].name.assign("KICK");
  module.samples[1].name.assign("OLD.WAV");
  load();
  EXPECT_TRUE(dialog.messages.empty());
  // 0.1 s at 8448 Hz is 844.8 frames, rounded to 845.
  EXPECT_EQ(module.samples[0].length, 845);
  EXPECT_EQ(data(1), (std::vector<uint8_t>{7, 8, 9}));
}

TEST_F(SoundFiles, WavSamplerLoopsAndAiffSustainLoopsBecomeTheSlotsLoop) {
  RUX_SKIP_WITHOUT_SOX();
  tone("PLAIN.WAV", "-t wav -r 16896 -b 16 -c 1", 0.5);
  write("LOOP.WAV", withSamplerLoop(bytesOf("PLAIN.WAV"), 200, 5999));
  tone("SAME.WAV", "-t wav -r 8448 -b 8 -e unsigned-integer -c 1", 0.5);
  // The old bytes are read whole, as the argument, before write() replaces the file of the same
  // name.
  write("SAME.WAV", withSamplerLoop(bytesOf("SAME.WAV"), 100, 2999));
  std::vector<uint8_t> square;
  for (int i = 0; i < 4000; ++i) square.push_back(i % 20 < 10 ? 40 : 216);
  write("LOOP.AIF", aiffWithSustainLoop(square, 1000, 3000));
  module.samples[0].name.assign("LOOP.WAV");
  module.samples[1].name.assign("SAME.WAV");
  module.samples[2].name.assign("LOOP.AIF");
  module.samples[3].name.assign("PLAIN.WAV");
  load();
  EXPECT_TRUE(dialog.messages.empty());
  // The chunk's last frame is included: the slot's loop end is the frame after it.
  EXPECT_EQ(module.samples[1].loopStart, 100);
  EXPECT_EQ(module.samples[1].loopEnd, 3000);
  // At twice IHertz the loop points are halved, as in RUX's own files.
  EXPECT_EQ(module.samples[0].loopStart, 100);
  EXPECT_EQ(module.samples[0].loopEnd, 3000);
  // 8000 Hz to 8448 Hz: nearest(p × 8448 / 8000).
  EXPECT_EQ(module.samples[2].loopStart, 1056);
  EXPECT_EQ(module.samples[2].loopEnd, 3168);
  EXPECT_EQ(data(2).size(), 4224u);
  // Stored as 40 ^ 0x80 = 168, so getting 40 back shows that the sign was undone.
  EXPECT_EQ(data(2)[0], 40);
  // The same sound as LOOP.WAV without the chunk: the loop there came from the chunk alone.
  EXPECT_FALSE(module.samples[3].hasLoop());
}

TEST_F(SoundFiles, SaveSamplesWritesWavSlotsThatSoxReadsAtIHertz) {
  RUX_SKIP_WITHOUT_SOX();
  std::vector<uint8_t> sound;
  // The values stay between 28 and 228, so none wraps in a byte. The odd count of 1001 makes the
  // data chunk need a pad byte, which must not come back as a sample.
  for (int i = 0; i < 1001; ++i) sound.push_back(uint8_t(128 + std::lround(100 * std::sin(i * 0.3))));
  test::placeSample(module, 4, sound, 10, 900);
  module.samples[4].name.assign("KICK.WAV");
  test::placeSample(module, 5, {1, 2, 3});
  module.samples[5].name.assign("KICK.SMP");
  saveSamples(module, config, dialog);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"2 sample files saved."});
  // Cleared so that the empty list expected after the second load speaks for that load only.
  dialog.messages.clear();
  // RUX's own file for a name without .WAV, as before.
  EXPECT_EQ(bytesOf("KICK.SMP"), (std::vector<uint8_t>{'B', 'J', 'H', 0x00, 0x21, 0, 0, 1, 2, 3}));
  const std::string wav = (dir / "KICK.WAV").string();
  std::string rate, raw;
  ASSERT_TRUE(test::commandOutput("soxi -r '" + wav + "'", rate));
  EXPECT_EQ(rate, "8448\n");
  ASSERT_TRUE(test::commandOutput("sox '" + wav + "' -t raw -e unsigned-integer -b 8 -c 1 -", raw));
  EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), sound);
  // Loaded again: the same bytes and the same loop.
  Module again = scratchModuleFor(module);
  // Slot 0 instead of slot 4, where the sound was saved from, in another module: its bytes and
  // loop have to come from the file.
  again.samples[0].name.assign("KICK.WAV");
  Engine againEngine{again.arena};
  loadSamples(again, againEngine, config, state, dialog, sounds);
  EXPECT_TRUE(dialog.messages.empty());
  EXPECT_EQ(test::sampleData(again, 0), sound);
  EXPECT_EQ(again.samples[0].loopStart, 10);
  EXPECT_EQ(again.samples[0].loopEnd, 900);
}

TEST_F(SoundFiles, ASoundLongerThanASlotHoldsIsCut) {
  RUX_SKIP_WITHOUT_SOX();
  tone("LONG.WAV", "-t wav -r 44100 -b 16 -c 1", 10.0);
  module.samples[0].name.assign("LONG.WAV");
  // Two slots are cut by the same limit, yet the message is expected once for the whole run.
  module.samples[1].name.assign("LONG.WAV");
  load();
  // The slot's length cut it, not the memory: nothing says "Out of memory!".
  EXPECT_EQ(dialog.messages, std::vector<std::string>{MESSAGE_LONG_SAMPLES});
  // 10 s at 8448 Hz would be 84480 frames; a slot's length stops at 65535, the largest 16-bit
  // value.
  EXPECT_EQ(module.samples[0].length, 65535);
  EXPECT_EQ(data(1), data(0));
  expectSoundLayout(module);
}

TEST_F(SoundFiles, ASoundThatDoesNotFitIsRefused) {
  RUX_SKIP_WITHOUT_SOX();
  // The arena spans 329 paragraphs of 16 bytes, 5264 bytes in all, while one second at IHertz
  // needs 8448. The sound cannot fit, even with nothing else loaded.
  Module small(MemoryArena::DEFAULT_FIRST, Paragraph(MemoryArena::DEFAULT_FIRST + 289 + 40));
  Engine smallEngine{small.arena};
  tone("BIG.WAV", "-t wav -r 44100 -b 16 -c 1", 1.0);
  small.samples[5].name.assign("BIG.WAV");
  loadSamples(small, smallEngine, config, state, dialog, sounds);
  EXPECT_EQ(dialog.messages, std::vector<std::string>{"Out of memory! Can't load sample number 05."});
  // Unlike a sound over the slot's limit, one that the memory cannot hold is not cut to the room
  // left: the slot stays empty.
  EXPECT_EQ(small.samples[5].length, 0);
  expectSoundLayout(small);
}

TEST_F(SoundFiles, DamagedAndHostileFilesAreRefusedAndTheRunGoesOn) {
  RUX_SKIP_WITHOUT_SOX();
  tone("GOOD.WAV", "-t wav -r 44100 -b 16 -c 2", 0.1);
  tone("GOOD.AIF", "-t aiff -r 22050 -c 1", 0.1);
  tone("GOOD.FLAC", "-t flac -r 48000 -c 1", 0.1);
  // Longer than the others because a case below takes 1000 bytes off its end, and the file must be
  // larger than that.
  tone("GOOD.OGG", "-t ogg -r 44100 -c 1", 2.0);
  const std::vector<uint8_t> wav = bytesOf("GOOD.WAV");
  const std::vector<uint8_t> aiff = bytesOf("GOOD.AIF");
  const std::size_t fmt = chunkAt(wav, "fmt ");
  // The COMM chunk's data: channels, frames, sample size, the rate as an 80-bit number.
  const std::size_t comm = std::size_t(std::search(aiff.begin(), aiff.end(), "COMM", "COMM" + 4) - aiff.begin()) + 8;
  auto aiffPatched = [&](std::size_t at, std::vector<uint8_t> value) {
    std::vector<uint8_t> b = aiff;
    std::copy(value.begin(), value.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  const std::size_t data = chunkAt(wav, "data");
  // Writes the value low byte first into a copy, leaving the good file's bytes for the next case.
  // Counted from the fmt chunk's id, the channels are at 10 and the rate at 12; any chunk's size
  // is at 4.
  auto patched = [&](std::size_t at, uint32_t value, int bytes) {
    std::vector<uint8_t> b = wav;
    for (int i = 0; i < bytes; ++i) b[at + std::size_t(i)] = uint8_t(value >> (8 * i));
    return b;
  };
  auto cut = [this](const std::string& name, std::size_t keep) {
    std::vector<uint8_t> b = bytesOf(name);
    // keep must not exceed the file's size, since resize() would then add zeros instead of
    // cutting.
    b.resize(keep);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* format;
  };
  const std::vector<Case> cases = {
      {"a truncated WAV", std::vector<uint8_t>(wav.begin(), wav.begin() + std::ptrdiff_t(wav.size() / 2)), "WAV"},
      {"a chunk size past the file's end", patched(fmt + 4, 0x7FFFFFF0, 4), "WAV"},
      {"a 2 GB data claim", patched(data + 4, 0x7FFFFFF0, 4), "WAV"},
      {"a 2 GB file claim", patched(4, 0x7FFFFFF0, 4), "WAV"},
      {"0 channels", patched(fmt + 10, 0, 2), "WAV"},
      {"a rate of 0", patched(fmt + 12, 0, 4), "WAV"},
      {"a rate of 4 GHz", patched(fmt + 12, 4000000000u, 4), "WAV"},
      {"only the header", std::vector<uint8_t>(wav.begin(), wav.begin() + 12), "WAV"},
      {"a channel count of 1024 over stereo data", patched(fmt + 10, 1024, 2), "WAV"},
      {"an AIFF rate of 0", aiffPatched(comm + 8, std::vector<uint8_t>(10, 0)), "AIFF"},
      {"an AIFF that declares 10^9 frames", aiffPatched(comm + 2, {0x3B, 0x9A, 0xCA, 0x00}), "AIFF"},
      {"a truncated AIFF", cut("GOOD.AIF", 3000), "AIFF"},
      {"a truncated FLAC", cut("GOOD.FLAC", 3000), "FLAC"},
      {"a truncated Ogg", cut("GOOD.OGG", bytesOf("GOOD.OGG").size() - 1000), "Ogg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dialog.messages.clear();
    module = Module();
    // The name has no extension, so the format named in the message can only come from the
    // content.
    write("BAD", c.bytes);
    module.samples[0].name.assign("BAD");
    // The good file stands after the bad one, so it loads only if the run goes on past the
    // refusal.
    module.samples[1].name.assign("GOOD.WAV");
    load();
    EXPECT_EQ(dialog.messages,
              std::vector<std::string>{quotedPath(path("BAD")) + " is a damaged " + c.format + " file! Can't load."});
    EXPECT_EQ(module.samples[0].length, 0);
    EXPECT_FALSE(module.samples[0].hasLoop());
    EXPECT_NEAR(module.samples[1].length, std::lround(0.1 * IHERTZ), 1);
    expectSoundLayout(module);
    EXPECT_EQ(dialog.openNotices, 0);
  }
}

TEST_F(SoundFiles, AFileOfNoFormatSaysWhatItIsNot) {
  write("NOTES.TXT", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n'});
  // A well-formed RIFF header whose form type is not WAVE: the first four letters alone must not
  // make it a WAV, not even a damaged one.
  write("AVI.WAV", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '});
  module.samples[0].name.assign("NOTES.TXT");
  module.samples[1].name.assign("AVI.WAV");
  load();
  EXPECT_EQ(dialog.messages,
            (std::vector<std::string>{
                quotedPath(path("NOTES.TXT")) + " is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file.",
                quotedPath(path("AVI.WAV")) + " is not a ZOL's samplefile, nor a WAV, AIFF, FLAC or Ogg file."}));
}

}  // namespace
}  // namespace rux
