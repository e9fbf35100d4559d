// ruxtool as a user runs it: the real program, with its output in files. What it prints, and
// the renders and conversions it writes.
#include "ruxtool_run.h"

namespace rux {
namespace {

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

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

// Without --kind, render takes the configured output as Alt-R does: the shipped speaker, or
// what Save config stored; the configured MIDI output makes no audio and says so.
TEST_F(Ruxtool, RenderWithoutAKindTakesTheConfiguredOutput) {
  const std::string path = song(4);
  auto rendered = [&](const std::string& options) {
    const fs::path wav = dir / "kind.wav";
    EXPECT_EQ(ruxtool("render " + path + " " + wav.string() + options), 0) << options << ": " << err;
    return *readWholeFile(wav);
  };
  EXPECT_EQ(rendered(""), rendered(" --kind 0"));
  EXPECT_NE(rendered(""), rendered(" --kind 1"));
  struct Case {
    uint8_t output;  // the SetUp / Output code
    const char* kind;
  };
  for (const Case c : {Case{1, " --kind 1"}, Case{9, " --kind 3"}, Case{5, " --kind 2"}, Case{19, " --kind 6"}}) {
    ConfigBlock config = ConfigBlock::shipped();
    config.setOutputDevice(c.output);
    ASSERT_TRUE(saveConfig(config, dir / "config" / "rux" / "rux.cfg").saved);
    EXPECT_EQ(rendered(""), rendered(c.kind)) << int(c.output);
  }
  ConfigBlock midi = ConfigBlock::shipped();
  midi.setOutputDevice(13);
  ASSERT_TRUE(saveConfig(midi, dir / "config" / "rux" / "rux.cfg").saved);
  EXPECT_EQ(ruxtool("render " + path + " " + (dir / "midi.wav").string()), 2);
  EXPECT_EQ(err,
            "The configured output plays on MIDI instruments and makes no audio to render: choose one with --kind.\n");
}

TEST_F(Ruxtool, RenderForGivenSecondsHoldsTheLastValueAfterTheEnd) {
  const fs::path wav = dir / "s.wav";
  ASSERT_EQ(ruxtool("render " + song(4) + " " + wav.string() + " --seconds 1 --phertz 10026"), 0) << err;
  auto bytes = *readWholeFile(wav);
  ASSERT_EQ(bytes.size(), 44u + 10026u);
  EXPECT_EQ(bytes.back(), bytes[44 + 5011]);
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
