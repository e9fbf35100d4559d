// ruxtool as a user runs it: the real program, with its output in files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/tables.h"
#include "files/file_io.h"
#include "files/module_file.h"
#include "tests/support/corpus.h"
#include "tests/support/foreign_files.h"
#include "tests/support/song_builder.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

class Ruxtool : public ::testing::Test {
 protected:
  fs::path dir = uniqueTempFolder("rux-tool");
  std::string out, err;

  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs ruxtool with the shipped configuration (PHertz 10026, IHertz 8448).
  int ruxtool(const std::string& arguments) {
    const std::string command = "XDG_CONFIG_HOME=" + (dir / "config").string() + " " + RUX_BUILD_DIR + "/ruxtool " +
                                arguments + " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
    int status = std::system(command.c_str());
    out = slurp(dir / "out");
    err = slurp(dir / "err");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // One pattern of rows rows at tempo 120, 16/16; a loud looping sample on track 1, and on
  // the last row the given effect.
  std::string song(int rows, uint8_t lastEffect = 0, uint8_t lastParameter = 0) {
    Module m;
    m.header.name.assign("Tool song");
    test::layoutPatterns(m, [rows](int p) { return p == 1 ? rows : 0; });
    NoteEvent n = EMPTY_EVENT;
    n.setNote(0x40);
    m.setEvent(1, 0, 0, n);
    NoteEvent last = EMPTY_EVENT;
    last.setEffect(lastEffect);
    last.setParameter(lastParameter);
    m.setEvent(1, rows - 1, 3, last);
    test::placeSample(m, 0, std::vector<uint8_t>(160, 255), 0, 160);
    VolumeTables tables;
    buildVolumeTables(tables, 100);
    const std::string path = (dir / "song.rxm").string();
    EXPECT_TRUE(writeModuleFile(path, m, 8448, tables, ModuleFileKind::MODULE));
    return path;
  }
};

TEST_F(Ruxtool, InfoPrintsTheSongsFiguresLineByLine) {
  const std::string path = song(4);
  ASSERT_EQ(ruxtool("info " + path), 0) << err;
  // Rows of 1253 ticks at 10026 Hz; the end row, read at tick 5012, ends the song.
  EXPECT_EQ(out,
            "Name: Tool song\nDuration: 0.500 s\nIHertz: 8448\nTempo: 120.000\nOrders: 1\nPatterns: 1\nSamples: 1\n");
  ASSERT_EQ(ruxtool("info " + path + " --phertz 20000"), 0) << err;
  EXPECT_NE(out.find("Duration: 0.500 s\n"), std::string::npos) << out;
}

TEST_F(Ruxtool, PlayingTimeOfASongThatJumpsBackEndsWhereItComesRound) {
  // B 01 on the last of 8 rows: eight rows of 1253 ticks, then position 1 row 1 again.
  ASSERT_EQ(ruxtool("info " + song(8, 2, 1)), 0) << err;
  EXPECT_NE(out.find("Duration: 1.000 s\n"), std::string::npos) << out;
}

TEST_F(Ruxtool, RenderWritesMonoOrStereoWavAtPHertz) {
  const std::string path = song(4);
  struct Case {
    const char* kind;
    uint16_t channels;
  };
  for (const Case& c : {Case{"1", 1}, Case{"3", 2}, Case{"0", 1}, Case{"2", 1}, Case{"6", 1}}) {
    const fs::path wav = dir / "out.wav";
    ASSERT_EQ(ruxtool("render " + path + " " + wav.string() + " --kind " + c.kind), 0) << err;
    auto bytes = *readWholeFile(wav);
    ASSERT_EQ(bytes.size(), 44u + 5012u * c.channels) << c.kind;
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(bytes[22], c.channels);
    EXPECT_EQ(le32(bytes, 24), 10026u);
    EXPECT_EQ(le32(bytes, 40), 5012u * c.channels);
    if (c.channels == 1 && std::string(c.kind) == "1") {
      // Track 1 at full level, three silent tracks: (255 + 3 × 128) / 4.
      EXPECT_EQ(bytes[44], 159);
      EXPECT_EQ(bytes[44 + 1252], 159);  // the row tick holds the last value
    }
    if (c.channels == 2) {
      EXPECT_EQ(bytes[44], (255 + 128) / 2);
      EXPECT_EQ(bytes[45], 128);
    }
  }
}

TEST_F(Ruxtool, RenderForGivenSecondsHoldsTheLastValueAfterTheEnd) {
  const fs::path wav = dir / "s.wav";
  ASSERT_EQ(ruxtool("render " + song(4) + " " + wav.string() + " --seconds 1 --phertz 10026"), 0) << err;
  auto bytes = *readWholeFile(wav);
  ASSERT_EQ(bytes.size(), 44u + 10026u);
  EXPECT_EQ(bytes.back(), bytes[44 + 5011]);
}

TEST_F(Ruxtool, ErrorsGoToStandardErrorWithANonZeroCode) {
  struct Case {
    std::string arguments;
    std::string message;
  };
  const std::string path = song(4);
  for (const Case& c :
       {Case{"info " + (dir / "none.rxm").string(), "File \"" + (dir / "none.rxm").string() + "\" not found!\n"},
        Case{"render " + path + " x.wav --kind 5", "Kind 5 plays on MIDI instruments and makes no audio to render.\n"},
        Case{"render " + path + " x.wav --kind 9", "--kind takes a whole number from 0 to 6, not \"9\".\n"},
        Case{"info " + path + " --phertz 60000", "--phertz takes a whole number from 1001 to 49999, not \"60000\".\n"},
        Case{"info " + path + " --speed 2", "Unknown option \"--speed\".\n"},
        Case{"info " + (dir / "song.xyz").string(),
             "Can't load \"" + (dir / "song.xyz").string() + "\": not a file type RUX reads.\n"},
        Case{"frobnicate", "Unknown subcommand \"frobnicate\".\n"}}) {
    EXPECT_NE(ruxtool(c.arguments), 0) << c.arguments;
    EXPECT_EQ(err.substr(0, c.message.size()), c.message) << c.arguments;
    EXPECT_TRUE(out.empty()) << c.arguments;
  }
  auto tooNew = *readWholeFile(path);
  tooNew[32] = 0x82;
  ASSERT_TRUE(writeFileReplacing(dir / "new.rxm", tooNew));
  EXPECT_EQ(ruxtool("info " + (dir / "new.rxm").string()), 1);
  EXPECT_EQ(err, (dir / "new.rxm").string() + ": Can't load. Update your RUX!\n");
}

// convert over a private file keeps it private, and over a link writes the file it names.
TEST_F(Ruxtool, ConvertKeepsTheOldFilesModeAndWritesThroughLinks) {
  const std::string path = song(4);
  const fs::path kept = dir / "elsewhere" / "real.RXM";
  fs::create_directories(kept.parent_path());
  for (const fs::path& old : {dir / "private.RXM", kept}) {
    ASSERT_TRUE(writeFileReplacing(old, std::vector<uint8_t>{1, 2, 3}));
    fs::permissions(old, fs::perms::owner_read | fs::perms::owner_write);
  }
  fs::create_symlink("elsewhere/real.RXM", dir / "link.RXM");
  for (const char* name : {"private.RXM", "link.RXM"})
    ASSERT_EQ(ruxtool("convert " + path + " " + (dir / name).string()), 0) << err;
  EXPECT_EQ(*readWholeFile(kept), *readWholeFile(dir / "private.RXM"));
  EXPECT_GT(fs::file_size(kept), 3u);
  EXPECT_TRUE(fs::is_symlink(dir / "link.RXM"));
  for (const fs::path& file : {dir / "private.RXM", kept})
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
}

// A song that fills memory to the last paragraph converts, and every file ruxtool writes of
// it reads again: the module, the MOD made of it, and the module made of that MOD.
TEST_F(Ruxtool, FullMemorySongsRoundTrip) {
  Module full;
  test::fillToTheLastParagraph(full, 120);
  ASSERT_EQ(full.freeParagraphs(), 0);
  VolumeTables tables;
  buildVolumeTables(tables, 100);
  const std::string rxm = (dir / "full.rxm").string();
  ASSERT_TRUE(writeModuleFile(rxm, full, 8448, tables, ModuleFileKind::MODULE));
  const std::string mod = (dir / "full.mod").string(), again = (dir / "again.rxm").string();
  for (const std::string& command :
       {"info " + rxm, "convert " + rxm + " " + mod, "info " + mod, "convert " + mod + " " + again, "info " + again})
    EXPECT_EQ(ruxtool(command), 0) << command << ": " << err;
  EXPECT_NE(out.find("Orders: 120\n"), std::string::npos) << out;
}

// Scripts tell the outcomes apart by the exit code: 0 a clean read, 1 a file refused (empty,
// cut short, of another kind, random bytes), 3 an import whose song came out damaged, its
// output written all the same. Every refusal names the file and says what is wrong.
TEST_F(Ruxtool, ExitCodesTellCleanDamagedAndRefusedFiles) {
  std::mt19937 random(14);
  std::vector<uint8_t> noise(2048);
  for (uint8_t& b : noise) b = uint8_t(random());
  std::vector<uint8_t> med = {'M', 'M', 'D', '0'};
  med.resize(3000, 'x');
  const std::vector<uint8_t> mod = ModBuilder().instrument(1, "S", std::vector<uint8_t>(400, 9), 0, 1, 64).build();
  std::vector<uint8_t> cutMod = mod;
  cutMod.resize(100);
  std::vector<uint8_t> damagedMod = mod;
  damagedMod.resize(damagedMod.size() - 300);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int code;
    std::string message;  // after "<file>: "; empty for none
  };
  const std::vector<Case> cases = {
      {"clean.RXM", *readWholeFile(song(4)), 0, ""},
      {"clean.MOD", mod, 0, ""},
      {"damaged.MOD", damagedMod, 3, "Error while converting. (I:01, O:00300)"},
      {"empty.RXM", {}, 1, "File is cut short! Can't load."},
      {"empty.MOD", {}, 1, "File is cut short! Can't load."},
      {"empty.STM", {}, 1, "Not a STM-file! Can't load."},
      {"empty.MTM", {}, 1, "File is cut short! Can't load."},
      {"cut.MOD", cutMod, 1, "File is cut short! Can't load."},
      {"med.RXM", med, 1, "Not a RUX module! Can't load."},
      {"noise.RXM", noise, 1, "Not a RUX module! Can't load."},
      {"noise.RXS", noise, 1, "Not a RUX module! Can't load."},
      {"noise.MOD", noise, 1, "Not an Amiga MOD! Can't load."},
      {"noise.MTM", noise, 1, "Not a MTM-file! Can't load."},
      {"noise.STM", noise, 1, "Not a STM-file! Can't load."},
  };
  for (const Case& c : cases) {
    const std::string in = (dir / c.name).string();
    ASSERT_TRUE(writeFileReplacing(in, c.bytes));
    const std::string expected = c.message.empty() ? "" : in + ": " + c.message + "\n";
    const fs::path converted = dir / "out.RXM", wav = dir / "out.wav";
    for (const std::string& command : {"info " + in, "convert " + in + " " + converted.string(),
                                       "render " + in + " " + wav.string() + " --seconds 1"}) {
      SCOPED_TRACE(command);
      EXPECT_EQ(ruxtool(command), c.code);
      if (command.starts_with("render") && c.code != 1) {
        EXPECT_TRUE(err.starts_with(expected)) << err;  // the progress bar follows
      } else {
        EXPECT_EQ(err, expected);
      }
    }
    EXPECT_EQ(fs::exists(converted), c.code != 1) << c.name;
    EXPECT_EQ(fs::exists(wav), c.code != 1) << c.name;
    fs::remove(converted);
    fs::remove(wav);
  }
}

// File names are Linux paths, byte for byte: a backslash, a drive-like colon, UTF-8 and
// Japanese name the files of those names, for every subcommand and kind.
TEST_F(Ruxtool, ReadsFilesOfAnyName) {
  const std::vector<uint8_t> module = *readWholeFile(song(4));
  const std::vector<uint8_t> mod = ModBuilder().build();
  for (const std::string name : {"back\\slash.RXM", "c:colon.RXM", "ütf8-♪.RXM", "日本語.MOD", "MiXeD.rXm"}) {
    SCOPED_TRACE(name);
    const fs::path in = dir / name;
    ASSERT_TRUE(writeFileReplacing(in, name.ends_with(".MOD") ? mod : module));
    const std::string quoted = "'" + in.string() + "'";
    EXPECT_EQ(ruxtool("info " + quoted), 0) << err;
    EXPECT_NE(out.find("Duration: "), std::string::npos);
    const fs::path copy = dir / ("copy of " + name);
    EXPECT_EQ(ruxtool("convert " + quoted + " '" + copy.string() + "'"), 0) << err;
    EXPECT_EQ(ruxtool("info '" + copy.string() + "'"), 0) << err;
  }
  EXPECT_EQ(ruxtool("info '" + (dir / "MIXED.RXM").string() + "'"), 1);  // no case-insensitive lookup
  EXPECT_EQ(err, "File \"" + (dir / "MIXED.RXM").string() + "\" not found!\n");
}

TEST_F(Ruxtool, FilesCutShortAreRefused) {
  const auto whole = *readWholeFile(song(4));
  for (std::size_t size : {std::size_t(0), std::size_t(40), whole.size() - 1}) {
    ASSERT_TRUE(
        writeFileReplacing(dir / "cut.rxm", std::vector<uint8_t>(whole.begin(), whole.begin() + std::ptrdiff_t(size))));
    const std::string cut = (dir / "cut.rxm").string();
    for (const std::string& command : {"info " + cut, "render " + cut + " " + (dir / "cut.wav").string(),
                                       "convert " + cut + " " + (dir / "cut.mod").string()}) {
      EXPECT_EQ(ruxtool(command), 1) << command << " of " << size << " bytes";
      EXPECT_EQ(err, cut + ": File is cut short! Can't load.\n") << command;
      EXPECT_TRUE(out.empty()) << command;
    }
    EXPECT_FALSE(fs::exists(dir / "cut.wav"));
    EXPECT_FALSE(fs::exists(dir / "cut.mod"));
  }
  ASSERT_TRUE(writeFileReplacing(dir / "cut.mod", {}));
  EXPECT_EQ(ruxtool("info " + (dir / "cut.mod").string()), 1);
  EXPECT_EQ(err, (dir / "cut.mod").string() + ": File is cut short! Can't load.\n");
}

TEST_F(Ruxtool, ForeignModulesAreReadByTheirExtension) {
  const fs::path mod = test::corpusPath("real/blue-damage.mod");
  RUX_SKIP_WITHOUT_CORPUS(mod);
  ASSERT_EQ(ruxtool("info " + mod.string()), 0) << err;
  EXPECT_EQ(out.substr(0, 24), "Name: blue damage\nDurati");
  // Four times the Amiga's C-2 rate; the song on its own ticks, its tempo speed 6 at 125 bpm.
  EXPECT_NE(out.find("Duration: 44.8"), std::string::npos) << out;
  EXPECT_NE(out.find("IHertz: 33148\nTempo: 125.000\n"), std::string::npos) << out;
  const fs::path wav = dir / "mod.wav";
  ASSERT_EQ(ruxtool("render " + mod.string() + " " + wav.string() + " --seconds 2"), 0) << err;
  EXPECT_EQ(fs::file_size(wav), 44u + 2 * 10026u);
}

}  // namespace
}  // namespace rux
