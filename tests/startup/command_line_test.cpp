#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "startup/command_line.h"
#include "files/config_store.h"
#include "platform/headless_display.h"
#include "startup/startup.h"
#include "tests/temp_folder.h"

namespace rux {
namespace {

// The table also fixes what happens at the edges. Case and the leading / or - make no difference,
// and the last device switch wins: /I then /S gives 5, the reverse gives 0. Unknown suffixes fall
// back differently: /SX gives 12 like /S3, /B9 gives 16 like /B, while /15 and /MX choose nothing.
// A switch that chooses nothing keeps the earlier choice, so /2 then /29 stays 2.
TEST(CommandLine, DeviceSwitches) {
  struct Case {
    std::vector<std::string> params;
    uint8_t code;
  } cases[] = {
      {{}, NO_DEVICE_OVERRIDE},
      {{"/s3"}, 12},
      {{"-S3"}, 12},
      {{"/SX"}, 12},
      {{"/S"}, 5},
      {{"/15"}, NO_DEVICE_OVERRIDE},
      {{"/3X"}, 11},
      {{"/4X"}, 4},
      {{"/B9"}, 16},
      {{"/B1"}, 15},
      {{"/B"}, 16},
      {{"/I", "/S"}, 5},
      {{"/S", "/I"}, 0},
      {{"/12"}, 6},
      {{"/24"}, 10},
      {{"/1"}, 1},
      {{"/MA"}, 14},
      {{"/MX"}, NO_DEVICE_OVERRIDE},
      {{"/M"}, 13},
      {{"/ms"}, 17},
      {{"/MB"}, 18},
      {{"/A"}, 19},
      {{"/2", "/29"}, 2},
      {{"/34"}, 11},
  };
  for (const auto& c : cases) {
    auto r = parseCommandLine(c.params);
    EXPECT_EQ(r.outcome, ParseResult::RUN);
    // back() must not be called on the empty list of the first case, hence the test for it.
    EXPECT_EQ(r.options.deviceOverride, c.code) << (c.params.empty() ? "" : c.params.back());
  }
}

TEST(CommandLine, BadParametersAndHelp) {
  auto bad = parseCommandLine({"X"});
  EXPECT_EQ(bad.outcome, ParseResult::BAD_PARAMETER);
  EXPECT_EQ(bad.badParameter, "X");
  // The parameter is reported in upper case, not as it was typed.
  EXPECT_EQ(parseCommandLine({"/q"}).badParameter, "/Q");
  EXPECT_EQ(parseCommandLine({"/"}).outcome, ParseResult::BAD_PARAMETER);
  EXPECT_EQ(parseCommandLine({"-"}).outcome, ParseResult::BAD_PARAMETER);
  // Parameters are taken in order and the first to decide the outcome wins, so /? hides a later
  // bad switch and a bad switch hides a later /?.
  EXPECT_EQ(parseCommandLine({"/?", "/Q"}).outcome, ParseResult::HELP);
  EXPECT_EQ(parseCommandLine({"/Q", "/?"}).outcome, ParseResult::BAD_PARAMETER);
}

TEST(CommandLine, PlayOnlyAndEga) {
  auto r = parseCommandLine({"/pdemo.rxm", "/e"});
  EXPECT_TRUE(r.options.playOnly);
  EXPECT_EQ(r.options.playOnlyPath, "DEMO.RXM");
  EXPECT_TRUE(r.options.egaLayout);
  // The path is cut at 80 bytes: the 100 letters after /P lose their last 20.
  EXPECT_EQ(parseCommandLine({"/P" + std::string(100, 'a')}).options.playOnlyPath.size(), 80u);
}

TEST(CommandLine, UpperCasingLeavesUtf8Intact) {
  // The two-byte letters are changed in their second byte, which drops by 0x20: C3 A5 becomes C3
  // 85 and C3 B6 becomes C3 96.
  EXPECT_EQ(upperCaseParameter("/pm\xC3\xA5l\xC3\xB6.rxm"), "/PM\xC3\x85L\xC3\x96.RXM");
  // Other UTF-8 letters (here: a CJK character) pass unchanged.
  EXPECT_EQ(upperCaseParameter("/p\xE6\x9B\xB2"), "/P\xE6\x9B\xB2");
  EXPECT_EQ(upperCaseParameter("/p\xC3\xA6\xC3\xB1\xC3\xA7\xC3\xA9\xC3\xBC\xC3\xA4"),
            "/P\xC3\x86\xC3\x91\xC3\x87\xC3\x89\xC3\x9C\xC3\x84");
}

class Startup : public ::testing::Test {
 protected:
  std::filesystem::path dir = uniqueTempFolder("rux-startup");
  StartupEnvironment env;
  // The editor runs on a headless display; with nothing scripted it ends at once.
  HeadlessDisplay display;
  void SetUp() override {
    env.display = &display;
    std::filesystem::create_directories(dir);
    // Start-up stops with code 5 when this file is absent, so a dummy one is written. The config's
    // "cfg" folder is left for saving to create.
    env.programFile = dir / "rux";
    std::ofstream(env.programFile) << "x";
    env.configFile = dir / "cfg" / "rux.cfg";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Returns the exit code and replaces out with everything printed by this one run.
  int run(std::vector<std::string> params, std::string& out) {
    std::ostringstream s;
    int code = runRux(params, s, env);
    out = s.str();
    return code;
  }
};

TEST_F(Startup, ExitCodesAndTexts) {
  std::string out;
  EXPECT_EQ(run({"/?"}, out), 2);
  // The literal is split because \x9F3 would be read as a single escape. The 16 counts bytes, two
  // of them for the one letter C3 9F.
  EXPECT_EQ(out.substr(0, 16),
            "\nRUX  v0.05\xC3\x9F"
            "3\n\n");
  EXPECT_NE(out.find("/Pfile - Just play the modulefile and exit\n/E     - EGA-mode (default is VGA)\n"),
            std::string::npos);
  // The parser accepts /A, but the help text does not list it.
  EXPECT_EQ(out.find("\n/A "), std::string::npos);
  EXPECT_EQ(run({"/q"}, out), 1);
  EXPECT_EQ(out, "\nBad parameter: /Q\nType \"RUX /?\" to get help.\n");
  EXPECT_EQ(run({"/I", "/S", "/?"}, out), 2);
  EXPECT_EQ(run({}, out), 0);
  EXPECT_EQ(out, "\nGoodbye from RUX!\n");
}

TEST_F(Startup, EditorRunsUntilAltX) {
  std::string out;
  // The scan code of Alt+X. The loop ends on it, so the 11 characters of the text pushed after it
  // are still pending at the end.
  display.pushScan(0x2D);
  display.pushText("left unread");
  EXPECT_EQ(run({"/E"}, out), 0);
  EXPECT_EQ(out, "\nGoodbye from RUX!\n");
  // An ASSERT, because the lines below index into the history.
  ASSERT_EQ(display.modeHistory().size(), 3u);  // 43 lines, then 25, then handed back
  EXPECT_EQ(display.modeHistory()[0], VideoMode::TEXT);
  EXPECT_EQ(display.modeHistory()[2], VideoMode::NORMAL);
  EXPECT_EQ(display.pendingInputs(), 11u);
}

TEST_F(Startup, NoTerminalNoEditor) {
  std::string out;
  env.display = nullptr;
  EXPECT_EQ(run({}, out), 4);
  EXPECT_EQ(out, "\nRUX needs a terminal to run the editor in.\n");
}

TEST_F(Startup, MissingProgramFileAndSmallArena) {
  std::string out;
  env.programFile = dir / "absent";
  EXPECT_EQ(run({}, out), 5);
  EXPECT_EQ(out, "\nCan't find EXE. Are you using old DOS or what?\n");
  // Puts the program file's path back; otherwise the next run would still have the absent one.
  // Calling it again on the existing folder does no harm.
  SetUp();
  env.arenaTop = Paragraph(env.arenaFirst + 511);
  EXPECT_EQ(run({}, out), 3);
  EXPECT_EQ(out, "\nNot enough memory to run!\n");
}

TEST_F(Startup, ConfigSavesAndLoadsByteForByte) {
  ConfigBlock shipped = ConfigBlock::shipped();
  // No file has been written yet: loading a missing config gives the shipped block.
  EXPECT_EQ(loadConfig(env.configFile).block, shipped);
  ConfigBlock changed = shipped;
  changed.setOutputDevice(5);
  changed.setIHertz(11025);
  changed.setDirectory(DIR_MODULES, "C:\\MODS\\");
  SaveOutcome saved = saveConfig(changed, env.configFile);
  EXPECT_TRUE(saved.saved);
  EXPECT_EQ(saved.message, "Config saved.");
  EXPECT_EQ(std::filesystem::file_size(env.configFile), 488u);
  EXPECT_EQ(loadConfig(env.configFile).block, changed);
  SaveOutcome exported = exportConfig(changed, dir);
  EXPECT_EQ(exported.message, "Config saved to RUX.CFG.");
  std::ifstream a(dir / "RUX.CFG", std::ios::binary), b(env.configFile, std::ios::binary);
  // Saving and exporting must write the same bytes, whatever the file's name and folder.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(Startup, FailedSaveIsReportedAndKeepsTheOldCopy) {
  ASSERT_TRUE(saveConfig(ConfigBlock::shipped(), env.configFile).saved);
  // A folder where the file should go makes every write fail.
  std::filesystem::path blocked = dir / "blocked";
  std::filesystem::create_directories(blocked / "rux.cfg");
  // The target itself is a folder here, while the export below gets a plain file as its folder, so
  // the two fail for different reasons.
  SaveOutcome failed = saveConfig(ConfigBlock::shipped(), blocked / "rux.cfg");
  EXPECT_FALSE(failed.saved);
  EXPECT_EQ(failed.message, "Can't save config: is a directory.");
  std::ofstream(dir / "file") << "x";
  EXPECT_FALSE(exportConfig(ConfigBlock::shipped(), dir / "file").saved);
  EXPECT_EQ(loadConfig(env.configFile).block, ConfigBlock::shipped());
}

TEST_F(Startup, CommandLineDeviceReachesTheConfig) {
  std::string out;
  ConfigBlock c = ConfigBlock::shipped();
  ASSERT_TRUE(saveConfig(c, env.configFile).saved);
  EXPECT_EQ(run({"/S"}, out), 0);
  // Start-up does not save the block by itself.
  EXPECT_EQ(loadConfig(env.configFile).block.outputDevice(), 0);
}

}  // namespace
}  // namespace rux
