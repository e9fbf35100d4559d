// ruxtool's refusals as scripts see them: the exit codes and messages of the files it does
// not read (cut short, of another kind) and of the outputs it cannot write.
#include "ruxtool_run.h"

namespace rux {
namespace {

class RuxtoolRefusals : public Ruxtool {};

TEST_F(RuxtoolRefusals, ErrorsGoToStandardErrorWithANonZeroCode) {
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

// A write that fails says why, exits 1, keeps the old file and leaves no temporary file: beyond
// the file-size limit (SIGXFSZ no longer ends ruxtool), over a read-only file (which ruxtool
// never replaces), and through another user's link in a sticky folder everyone may write.
TEST_F(RuxtoolRefusals, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  const std::string path = song(4);
  const fs::path out = dir / "out.RXM", wav = dir / "out.wav";
  const std::vector<uint8_t> old = {1, 2, 3};
  auto names = [&] {
    std::set<std::string> all;
    for (const auto& entry : fs::directory_iterator(dir)) all.insert(entry.path().filename().string());
    return all;
  };
  ASSERT_TRUE(writeFileReplacing(out, old));
  const std::set<std::string> after = {"config", "err", "out", "out.RXM", "song.rxm"};
  EXPECT_EQ(ruxtool("convert " + path + " " + out.string(), "ulimit -f 1; "), 1);
  EXPECT_EQ(err, "Can't create file \"" + out.string() + "\": file too large.\n");
  EXPECT_EQ(ruxtool("render " + path + " " + wav.string() + " --seconds 1", "ulimit -f 1; "), 1);
  EXPECT_EQ(err, "Can't create file \"" + wav.string() + "\": file too large.\n");
  EXPECT_EQ(names(), after);
  EXPECT_EQ(*readWholeFile(out), old);

  for (const fs::perms mode :
       {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::owner_read}) {
    fs::permissions(out, mode);
    EXPECT_EQ(ruxtool("convert " + path + " " + out.string()), 1);
    EXPECT_EQ(err, "Can't create file \"" + out.string() + "\": the file is read-only.\n");
    EXPECT_EQ(*readWholeFile(out), old);
  }
  EXPECT_EQ(names(), after);

  if (::geteuid() != 0) GTEST_SKIP() << "links of other users need root to make";
  const fs::path shared = dir / "shared", privy = dir / "private";
  fs::create_directories(shared);
  fs::create_directories(privy);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  fs::permissions(privy, fs::perms::owner_all);
  ASSERT_TRUE(writeFileReplacing(privy / "secret", old));
  fs::create_symlink(privy / "secret", shared / "SONG.RXM");
  ASSERT_EQ(::lchown((shared / "SONG.RXM").c_str(), 4321, 4321), 0);
  EXPECT_EQ(ruxtool("convert " + path + " " + (shared / "SONG.RXM").string()), 1);
  EXPECT_EQ(err, "Can't create file \"" + (shared / "SONG.RXM").string() +
                     "\": it is another user's link in a folder that everyone may write.\n");
  EXPECT_EQ(*readWholeFile(privy / "secret"), old);
}

// Scripts tell the outcomes apart by the exit code: 0 a clean read, 1 a file refused (empty,
// cut short, of another kind, random bytes), 3 an import whose song came out damaged, its
// output written all the same. Every refusal names the file and says what is wrong.
TEST_F(RuxtoolRefusals, ExitCodesTellCleanDamagedAndRefusedFiles) {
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
  std::vector<uint8_t> patternsCutMod = mod;
  patternsCutMod.resize(1084 + 512);
  // Files of other kinds: zeros, text (the README), Scream Tracker 3's module (its header as
  // ST3 writes it: the end-of-text mark STMs have too, type 16, "SCRM"), and RUX's own song with
  // a tempo of 000.000, which no editor writes.
  const std::vector<uint8_t> zeros(2000, 0);
  std::vector<uint8_t> readme =
      *readWholeFile(fs::path(__FILE__).parent_path().parent_path().parent_path() / "README.md");
  readme.resize(1200);
  std::vector<uint8_t> s3m(96, 0);
  putText(s3m, 0, "Scream Tracker 3 song");
  s3m[28] = 0x1A;
  s3m[29] = 16;
  putBytes(s3m, 32, {2, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x13, 2, 0});
  putText(s3m, 44, "SCRM");
  putBytes(s3m, 48, {64, 6, 125, 0xB0});
  putBytes(s3m, 96, {0xFF, 0xFF});
  std::vector<uint8_t> tempoZero = *readWholeFile(song(4));
  tempoZero[32] = MODULE_FORMAT_VERSION;  // a song file
  tempoZero[41] = tempoZero[42] = tempoZero[43] = tempoZero[44] = 0;
  const std::vector<uint8_t> stm =
      StmBuilder().instrument(1, "S", std::vector<uint8_t>(400, 9), 0, 0xFFFF, 64, 8448).build();
  std::vector<uint8_t> patternsCutStm = stm, damagedStm = stm;
  patternsCutStm.resize(1168 + 1000);
  damagedStm.resize(damagedStm.size() - 100);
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
      {"damaged.STM", damagedStm, 3, "Error while converting. (I:01, O:00100)"},
      {"clean.STM", stm, 0, ""},
      {"empty.RXM", {}, 1, "File is cut short! Can't load."},
      {"empty.MOD", {}, 1, "File is cut short! Can't load."},
      {"empty.STM", {}, 1, "Not a STM-file! Can't load."},
      {"empty.MTM", {}, 1, "File is cut short! Can't load."},
      {"cut.MOD", cutMod, 1, "File is cut short! Can't load."},
      {"patterns-cut.MOD", patternsCutMod, 1, "File is cut short! Can't load."},
      {"patterns-cut.STM", patternsCutStm, 1, "File is cut short! Can't load."},
      {"zeros.RXM", zeros, 1, "Not a RUX module! Can't load."},
      {"readme.MTM", readme, 1, "Not a MTM-file! Can't load."},
      {"s3m.STM", s3m, 1, "Scream Tracker 3 module (S3M), not an STM! Can't load."},
      {"tempo-zero.RXS", tempoZero, 1, "Not a RUX module! Can't load."},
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

TEST_F(RuxtoolRefusals, FilesCutShortAreRefused) {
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

// Real files cut short: an STM that ends inside its order list (it has no patterns and no
// samples, yet once played as long as the whole file), a MOD that ends 1000 bytes before its
// patterns do (once 11 s longer than the whole song). Both are refused; the whole files read.
TEST_F(RuxtoolRefusals, RealFilesCutShortAreRefused) {
  const fs::path jimmy = test::corpusPath("real/jimmy.stm"), zob = test::corpusPath("real/zob-the-zob.mod");
  RUX_SKIP_WITHOUT_CORPUS(jimmy);
  RUX_SKIP_WITHOUT_CORPUS(zob);
  const std::vector<uint8_t> stm = *readWholeFile(jimmy), mod = *readWholeFile(zob);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"jimmy.stm", {stm.begin(), stm.begin() + 1084}}, Case{"zob.mod", {mod.begin(), mod.end() - 1000}}}) {
    const fs::path cut = dir / c.name;
    ASSERT_TRUE(writeFileReplacing(cut, c.bytes));
    EXPECT_EQ(ruxtool("info " + cut.string()), 1) << c.name;
    EXPECT_EQ(err, cut.string() + ": File is cut short! Can't load.\n");
    EXPECT_TRUE(out.empty()) << out;
  }
  for (const fs::path& whole : {jimmy, zob}) EXPECT_EQ(ruxtool("info " + whole.string()), 0) << err;
}

}  // namespace
}  // namespace rux
