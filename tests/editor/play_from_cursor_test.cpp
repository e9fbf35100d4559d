// Playing from where the cursor is: the song or the pattern from the cursor's row, with the clock
// and the bar counter at that row's time, and the row under the cursor heard by itself, its four
// tracks at once.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "editor/input_wait.h"
#include "editor/message_line.h"
#include "editor/screen_layout.h"
#include "editor/pattern_editor.h"
#include "editor/play_operations.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

struct PlayFromCursor : ::testing::Test {
  EditorHarness h;
  void SetUp() override {
    test::layoutPatterns(h.module, [](int p) { return p == 1 ? 4 : 0; });
    h.module.setEvent(1, 1, 0, test::note(0x40, 0));
    h.module.setEvent(1, 1, 2, test::note(0x47, 0));
    test::placeSample(h.module, 0, std::vector<uint8_t>(4000, 200));
    h.play.sendSampleTable();
  }
  bool previewing() {
    std::lock_guard lock(h.engine.mutex());
    return h.engine.previewing();
  }
  void endPreview() {
    std::lock_guard lock(h.engine.mutex());
    h.engine.endPreview();
  }
  std::string messageLine() const {
    std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
    return line.substr(0, line.find_last_not_of(' ') + 1);
  }
};

// Each track of the row is heard: with track 1 off the row still sounds on track 3, with both
// off nothing does; a row without notes is silent.
TEST_F(PlayFromCursor, TheRowUnderTheCursorSoundsOnItsTracks) {
  h.scan(SCAN_DOWN);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_TRUE(previewing());
  endPreview();
  h.scan(SCAN_ALT_1);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_TRUE(previewing());
  endPreview();
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_FALSE(previewing());
  h.scan(SCAN_ALT_1);
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_UP);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_FALSE(previewing());
  EXPECT_EQ(messageLine(), "");
  EXPECT_EQ(h.editor.history.steps.undoable(), nullptr);
}

TEST_F(PlayFromCursor, TheRowKeyWhilePlayingSaysSo) {
  h.startTestSong(100);
  h.scan(SCAN_DOWN);
  h.scan(SCAN_ALT_7);
  h.run();
  EXPECT_EQ(messageLine(), ROW_WHILE_PLAYING_TEXT);
  EXPECT_FALSE(previewing());
}

// Where the song starts from the cursor.
TEST(CursorPlace, TheRowAndTheOrderPosition) {
  Module m;
  test::layoutPatterns(m, [](int p) { return p <= 3 ? 8 : 0; });
  m.orderList[1] = 1;
  m.orderList[2] = 2;
  m.orderList[3] = 1;
  m.orderList[4] = 2;
  struct Case {
    const char* what;
    std::function<void(EditorState&)> place;
    std::optional<SongPlace> at;
    std::string refusal;
  };
  const Case cases[] = {
      {"the first row of pattern 1", [](EditorState&) {}, SongPlace{1, 0}, ""},
      {"row 5 of pattern 2: its first position",
       [](EditorState& s) {
         s.currentPattern = 2;
         s.cursorLine = 5;
       },
       SongPlace{2, 4}, ""},
      {"the order cursor on a position of the pattern",
       [](EditorState& s) {
         s.currentPattern = 2;
         s.orderLine = 4;
         s.cursorLine = 3;
       },
       SongPlace{4, 2}, ""},
      {"the end row", [](EditorState& s) { s.cursorLine = 9; }, std::nullopt, std::string(END_ROW_PLAYS_NOTHING_TEXT)},
      {"the end row of an empty pattern", [](EditorState& s) { s.currentPattern = 4; }, std::nullopt,
       std::string(END_ROW_PLAYS_NOTHING_TEXT)},
      {"a pattern the song does not play", [](EditorState& s) { s.currentPattern = 3; }, std::nullopt,
       "Pattern 003 is not in the order list."},
      {"Arrange plays the pattern shown",
       [](EditorState& s) {
         s.arrangeOn = true;
         s.currentPattern = 3;
         s.cursorLine = 2;
       },
       SongPlace{1, 1}, ""},
      {"in the order list: the position's first row",
       [](EditorState& s) {
         s.editMode = EDIT_ORDERS;
         s.orderLine = 3;
         s.cursorLine = 6;
       },
       SongPlace{3, 0}, ""},
      {"in the order list, at the song's end",
       [](EditorState& s) {
         s.editMode = EDIT_ORDERS;
         s.orderLine = 5;
       },
       std::nullopt, std::string(SONG_ENDS_HERE_TEXT)},
  };
  for (const Case& c : cases) {
    EditorState state;
    c.place(state);
    const CursorPlace at = songPlaceAtCursor(state, m);
    EXPECT_EQ(at.place, c.at) << c.what;
    EXPECT_EQ(at.refusal, c.refusal) << c.what;
  }
}

// Ctrl+P on row 33 of a 64-row pattern: the song plays from that row, the clock and the bar
// counter at its time (32 rows of 1253 ticks at 10026 Hz: 3.999 s, bar 3, its first row).
TEST(SongFromTheCursor, StartsAtTheRowWithItsTime) {
  EditorHarness h;
  test::layoutPatterns(h.module, [](int p) { return p == 1 ? 64 : 0; });
  h.module.orderList[1] = 1;
  h.module.setEvent(1, 32, 0, test::note(0x45, 0));
  h.scan(SCAN_PGDN);
  h.scan(SCAN_PGDN);  // row 33
  h.key(KEY_CTRL_P);
  h.run();
  ASSERT_TRUE(h.engine.isPlaying());
  EXPECT_EQ(h.engine.lastPlayedRow(), (PlayedRow{1, 32}));
  EXPECT_EQ(h.engine.voice(1).step, h.engine.steps.noteStep[0x45]);
  EXPECT_EQ(h.state.elapsedTicks, 32u * 1253);
  EXPECT_EQ(h.state.rowsPlayed, 32u);
  EXPECT_EQ(h.text(2, 2, 17), "Clock: 000:03.999");
  EXPECT_EQ(h.text(2, 24, 12), "Bar: 0003 01");
  // Stop puts the cursor on the row read next, as after any play.
  h.scan(SCAN_ALT_S);
  h.run();
  EXPECT_EQ(cursorRow(h.state), 33);
}

TEST(PatternFromTheCursor, PlaysThePatternByItselfFromTheRow) {
  EditorHarness h;
  test::layoutPatterns(h.module, [](int p) { return p <= 2 ? 16 : 0; });
  h.module.orderList[1] = 1;
  h.scan(SCAN_INSERT);  // pattern 2, in no order position
  for (int i = 0; i < 5; ++i) h.scan(SCAN_DOWN);
  h.key(KEY_CTRL_F);
  h.run();
  ASSERT_TRUE(h.engine.isPlaying());
  EXPECT_EQ(h.state.soloPattern, 2);
  EXPECT_EQ(h.engine.lastPlayedRow(), (PlayedRow{1, 5}));
  EXPECT_EQ(h.state.rowsPlayed, 5u);
  EXPECT_EQ(h.text(10, 41, 3), "002");  // the pattern playing
  // Ctrl+P on it says the song does not play it.
  h.scan(SCAN_ALT_S);
  h.key(KEY_CTRL_P);
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), "Pattern 002 is not in the order list.");
}

TEST(SongFromTheCursor, TheEndRowOfAnEmptyPatternPlaysNothing) {
  EditorHarness h;
  h.key(KEY_CTRL_P);
  h.key(KEY_CTRL_F);
  h.run();
  EXPECT_FALSE(h.engine.isPlaying());
  std::string line = h.text(CLASSIC_MESSAGE_ROW, MESSAGE_LINE_COLUMN, MESSAGE_LINE_LENGTH);
  EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), END_ROW_PLAYS_NOTHING_TEXT);
}

}  // namespace
}  // namespace rux
