// Recording while the song plays: with the switch and Trace on, a note typed goes into the row
// being played, on the cursor's track, sounds at once and is one undo step; the cursor stays.
#include <gtest/gtest.h>

#include <mutex>

#include "editor/input_wait.h"
#include "editor/message_line.h"
#include "editor/screen_layout.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

struct Recording : ::testing::Test {
  EditorHarness h;
  static constexpr uint16_t ROW_TICKS = 100;

  void SetUp() override {
    test::layoutPatterns(h.module, [](int p) { return p == 1 ? 8 : 0; });
    h.module.orderList[1] = 1;
    h.module.setEvent(1, 0, 0, test::note(0x30, 2));
  }
  void play() {
    h.startTestSong(ROW_TICKS);
    ASSERT_TRUE(h.engine.isPlaying());
  }
  void runRows(int rows) {
    std::lock_guard lock(h.engine.mutex());
    for (int i = 0; i < rows; ++i) h.engine.runTicks(h.engine.ticksToNextRow());
  }
  std::string messageLine() const {
    std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

TEST_F(Recording, ANoteGoesIntoThePlayedRowAndSounds) {
  h.key(KEY_CTRL_R);
  h.scan(SCAN_ALT_G);  // Trace
  h.run();
  EXPECT_EQ(h.text(11, 12, 10), "On  Record");
  play();
  runRows(3);  // row 4 plays
  ASSERT_EQ(h.engine.lastPlayedRow().row, 3);
  h.key(KEY_TAB);  // track 2
  h.run();
  const EditCursors cursors = h.state.cursors();
  const test::ModuleBytes before = test::moduleBytes(h.module);
  h.type("e");
  h.run();
  EXPECT_EQ(h.module.event(1, 3, 1), test::note(0x44, 0));
  EXPECT_EQ(h.state.cursors(), cursors);  // no step, no column, no growth
  EXPECT_EQ(h.module.patterns[1].rows, 8);
  EXPECT_EQ(h.engine.voice(2).state, VOICE_SOUNDING);
  EXPECT_EQ(h.engine.voice(2).step, h.engine.steps.noteStep[0x44]);
  // The next row goes on as it was.
  runRows(1);
  EXPECT_EQ(h.engine.lastPlayedRow().row, 4);
  h.type("-");  // a note off, on row 5
  h.run();
  EXPECT_EQ(h.module.event(1, 4, 1).note(), NOTE_OFF);
  EXPECT_EQ(h.engine.voice(2).state, VOICE_SILENT);
  // One undo step each.
  h.key(KEY_CTRL_Z);
  h.run();
  EXPECT_EQ(messageLine(), "Undo: Recording in row 5 of pattern 001");
  h.key(KEY_CTRL_Z);
  h.run();
  EXPECT_EQ(messageLine(), "Undo: Recording in row 4 of pattern 001");
  EXPECT_TRUE(test::holdsModuleBytes(h.module, before));
}

// Without the switch, without Trace or without a song, typing is as ever: into the cursor's row.
TEST_F(Recording, OtherwiseTypingGoesToTheCursor) {
  h.scan(SCAN_ALT_G);
  play();
  runRows(3);
  h.type("e");
  h.run();
  EXPECT_EQ(h.module.event(1, 0, 0).note(), 0x34);  // E in the octave of the C 3 there
  EXPECT_EQ(h.module.event(1, 3, 0).note(), NOTE_NONE);
  h.key(KEY_CTRL_R);
  h.scan(SCAN_ALT_G);  // Trace off
  h.scan(SCAN_DOWN);
  h.type("d");
  h.run();
  EXPECT_EQ(h.module.event(1, 1, 0).note(), 0x42);
  EXPECT_EQ(h.module.event(1, 3, 0).note(), NOTE_NONE);
  // The switch goes off again and its mark with it.
  h.key(KEY_CTRL_R);
  h.run();
  EXPECT_EQ(h.text(11, 12, 10), "Off       ");
}

}  // namespace
}  // namespace rux
