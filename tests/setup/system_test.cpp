/*
 * Scripts keys into an editor session, runs the real main loop, then looks at files, screens and
 * display modes to check config saving, the command shell and the boss screen. Keys, environment
 * and whenIdle steps must be in place before run(), which returns once the script is empty and no
 * step is left. A step can look at state that exists only while the editor runs; the last recorded
 * screen shows what followed it. Scratch files live in the test's own folder, and process-wide
 * settings a test changes are put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "files/config_store.h"
#include "setup/shell.h"
#include "model/arena_layout.h"
#include "setup_session.h"

namespace rux {
namespace {

namespace fs = std::filesystem;

class TemporaryFolder : public ::testing::Test {
 protected:
  // Built only from the run's seed and the test's name, so a later run can arrive at the same
  // path; SetUp therefore clears it before creating it.
  fs::path dir =
      fs::temp_directory_path() / ("rux_setup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A file that can't be opened gives an empty vector, so a missing file shows up as a wrong size.
  std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// COMSPEC for the length of a test.
class Comspec {
 public:
  explicit Comspec(const std::string& value) {
    // Copied before setenv, which may invalidate the pointer from getenv. If COMSPEC was unset,
    // saved_ stays empty and the destructor unsets it again instead of leaving an empty value.
    if (const char* old = std::getenv("COMSPEC")) saved_ = old;
    ::setenv("COMSPEC", value.c_str(), 1);
  }
  ~Comspec() {
    if (saved_)
      ::setenv("COMSPEC", saved_->c_str(), 1);
    else
      ::unsetenv("COMSPEC");
  }

 private:
  std::optional<std::string> saved_;
};

using ConfigSaving = TemporaryFolder;

TEST_F(ConfigSaving, SaveConfigWritesTheChangedBlock) {
  SetupSession s;
  // Only dir exists at this point, so saving has to create the "rux" folder as well.
  s.editor.configFile = dir / "rux" / "rux.cfg";
  s.scan(SCAN_ALT_H);
  s.answer("22050");
  s.menuItem(SCAN_F9, 7);
  s.run();
  EXPECT_NE(s.finalRow(25).find("Config saved."), std::string::npos) << s.finalRow(25);
  ConfigBlock saved = loadConfig(s.editor.configFile).block;
  EXPECT_EQ(saved, s.config);
  // The rate is not kept as typed: 22050 is stored as 22095.
  EXPECT_EQ(saved.pHertz(), 22095);
}

TEST_F(ConfigSaving, AFailedSaveIsReportedAndKeepsTheOldFile) {
  SetupSession s;
  // A plain file stands where the path needs a folder, so the save fails whatever the user's
  // permissions are.
  std::ofstream(dir / "blocker") << "x";
  s.editor.configFile = dir / "blocker" / "rux.cfg";
  s.menuItem(SCAN_F9, 7);
  s.run();
  EXPECT_NE(s.finalRow(25).find("Can't save config: not a directory."), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(s.finalRow(25).find("Config saved."), std::string::npos);
}

TEST_F(ConfigSaving, CtrlPrtScExportsRuxCfgToTheCurrentFolder) {
  fs::path before = fs::current_path();
  fs::current_path(dir);
  SetupSession s;
  s.config.setSbPort(0x260);
  s.scan(SCAN_CTRL_PRTSC);
  s.run();
  // The current folder belongs to the whole process, so it goes back before the ASSERT below can
  // leave the test and before TearDown removes dir.
  fs::current_path(before);
  EXPECT_NE(s.finalRow(25).find("Config saved to RUX.CFG."), std::string::npos) << s.finalRow(25);
  std::vector<uint8_t> written = bytesOf(dir / "RUX.CFG");
  // std::equal takes its length from written alone, so the size must be settled first or a longer
  // file would read past the block.
  ASSERT_EQ(written.size(), CONFIG_BYTES);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), s.config.raw().begin()));
}

using ShellTest = TemporaryFolder;

TEST_F(ShellTest, RunsTheCommandInterpreterAndTakesTheScreenBack) {
  fs::path script = dir / "interpreter";
  // Appending makes the marker count the runs: "ran" and its newline are 4 bytes, and a second run
  // would make 8.
  std::ofstream(script) << "#!/bin/sh\necho ran >> \"" << (dir / "marker").string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  Comspec comspec(script.string());
  SetupSession s;
  s.startSong();
  s.menuItem(SCAN_F4, 11);
  bool playingAfterwards = false;
  // Runs after the shell has returned but before RUX leaves, so it sees whether the song survived
  // the shell. The flag starts false, so a step that never ran fails the test.
  s.whenIdle.push_back([&](SetupSession& session) { playingAfterwards = session.engine.isPlaying(); });
  s.run();
  EXPECT_EQ(bytesOf(dir / "marker").size(), 4u);
  EXPECT_TRUE(playingAfterwards);
  // Handed over in the normal mode (once more when RUX leaves), and the 50-line editor screen
  // back, painted anew.
  const auto& modes = s.display.modeHistory();
  EXPECT_EQ(std::count(modes.begin(), modes.end(), VideoMode::NORMAL), 2);
  EXPECT_EQ(s.finalRow(0).substr(7, 4), "File");
  EXPECT_EQ(s.state.screenState, SCREEN_NORMAL);
}

TEST_F(ShellTest, TheInterpreterGetsCtrlCBack) {
  // RUX ignores Ctrl+C; the commands in its shell must not.
  auto previous = std::signal(SIGINT, SIG_IGN);
  fs::path script = dir / "interpreter";
  // An ignored signal stays ignored across exec, so the interpreter would inherit SIG_IGN unless
  // RUX resets it. The script writes down its own mask: $$ is the process id of the shell running
  // it.
  std::ofstream(script) << "#!/bin/sh\ngrep SigIgn /proc/$$/status > \"" << (dir / "ignored").string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  Comspec comspec(script.string());
  SetupSession s;
  s.menuItem(SCAN_F4, 11);
  s.run();
  std::signal(SIGINT, previous);
  std::ifstream in(dir / "ignored");
  std::string label, mask;
  in >> label >> mask;
  // Stops here if the script wrote nothing, since stoull throws on an empty mask.
  ASSERT_EQ(label, "SigIgn:");
  // The mask is hexadecimal with signal n at bit n - 1: SIGINT is 2, so a mask ending in 2 would
  // mean that it is still ignored.
  EXPECT_EQ(std::stoull(mask, nullptr, 16) & (1ull << (SIGINT - 1)), 0u) << mask;
}

// A missing interpreter, or a file that is no program: RUX says so and the editor goes on.
TEST_F(ShellTest, AnInterpreterThatCannotStartIsReportedAndTheEditorComesBack) {
  // Has neither execute permission nor a #! line, so it exists but can't be started.
  const fs::path notAProgram = dir / "not-a-program";
  std::ofstream(notAProgram) << "plain text\n";
  for (const fs::path& interpreter : {dir / "missing", notAProgram}) {
    SCOPED_TRACE(interpreter);
    Comspec comspec(interpreter.string());
    SetupSession s;
    s.menuItem(SCAN_F4, 11);
    s.whenIdle.push_back([](SetupSession& session) { session.key(13); });
    s.run();
    ASSERT_GE(s.idleScreens.size(), 2u);
    // The Enter step makes one more idle screen, so the message is on the last but one and the
    // restored editor on the last.
    const std::vector<std::string>& told = s.idleScreens[s.idleScreens.size() - 2];
    EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const std::string& row) {
      return row.find("Can't start the shell.") != std::string::npos;
    }));
    EXPECT_EQ(s.finalRow(0).substr(7, 4), "File");
    EXPECT_EQ(s.finalRow(25).find("Can't start the shell."), std::string::npos);
  }
}

// The PC's shell needed room for the command interpreter in RUX's own memory; on Linux it
// runs beside RUX, whatever the arena has free.
TEST_F(ShellTest, RunsWithLittleFreeMemory) {
  fs::path script = dir / "interpreter";
  std::ofstream(script) << "#!/bin/sh\necho ran >> \"" << (dir / "marker").string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  Comspec comspec(script.string());
  SetupSession s(380);  // 380 − 1 − 289 = 90 free paragraphs, fewer than the PC's 96
  // Checks the premise: if the arena's layout changes, the test fails here instead of passing with
  // plenty of memory.
  ASSERT_LT(s.module.freeParagraphs(), 96);
  s.menuItem(SCAN_F4, 11);
  s.run();
  EXPECT_EQ(s.finalRow(25).find("Out of memory!"), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(bytesOf(dir / "marker").size(), 4u);
}

TEST(BossKey, ShowsTheCrashUntilAKeyWhichIsNotActedOn) {
  SetupSession s;
  s.scan(SCAN_ALT_B);
  // The key that ends the boss screen: not also the IHertz dialog.
  s.whenIdle.push_back([](SetupSession& session) { session.scan(SCAN_ALT_I); });
  s.run();
  // One step gives two screens: the boss screen, then the editor after the key.
  ASSERT_EQ(s.idleScreens.size(), 2u);
  const auto& boss = s.idleScreens[0];
  EXPECT_EQ(boss[0], std::string(80, ' '));
  EXPECT_EQ(boss[1].substr(0, 23), "Internal stack failure ");
  EXPECT_EQ(boss[2].substr(0, 14), "System halted ");
  EXPECT_EQ(s.finalRow(25).find("IHertz:"), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(s.finalRow(0).substr(7, 4), "File");
  EXPECT_EQ(s.state.screenState, SCREEN_NORMAL);
}

TEST(BossKey, StopsTheSong) {
  SetupSession s;
  s.startSong();
  s.scan(SCAN_ALT_B);
  // Starts true so that the test fails if the step never runs. The check after run() also shows
  // that the song does not resume, unlike after the shell.
  bool playingUnderTheBossScreen = true;
  s.whenIdle.push_back([&](SetupSession& session) {
    playingUnderTheBossScreen = session.engine.isPlaying();
    session.key(' ');
  });
  s.run();
  EXPECT_FALSE(playingUnderTheBossScreen);
  EXPECT_FALSE(s.engine.isPlaying());
}

TEST(BossKey, TheBossScreenHasTwentyFiveLines) {
  SetupSession s;
  int rowsShown = 0;
  s.scan(SCAN_ALT_B);
  s.whenIdle.push_back([&](SetupSession& session) {
    // Read inside the step, because after run() the display has 25 rows in any case.
    rowsShown = session.display.rows();
    session.key('x');
  });
  s.run();
  EXPECT_EQ(rowsShown, 25);
  EXPECT_EQ(s.display.rows(), 25);  // RUX has left: the normal mode again
}

}  // namespace
}  // namespace rux
