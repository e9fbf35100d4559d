/*
 * Tests the parts of the main loop: the clock and bar counter texts, the pattern view that follows
 * the song, the option keys, the key tables and the reading of input. The text functions and
 * tables are called directly with worked numbers. The other tests set the editor's state or queue
 * keys, let run() handle them and repaint, and then read the screen. State and screen carry over
 * from one run to the next within a test, so the order of the calls counts.
 */
#include <gtest/gtest.h>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "editor/menus.h"
#include "editor/status_area.h"
#include "editor_harness.h"
#include "engine/number_text.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

TEST(MainLoop, ClockExamples) {
  // 1203120 ticks at 10026 a second are 120 seconds, which is two minutes.
  ClockText sampled = clockText(1203120, 10026);
  EXPECT_EQ(sampled.minutes + ":" + sampled.seconds + "." + sampled.milliseconds, "002:00.000");
  ConfigBlock config = ConfigBlock::shipped();
  // With these two devices the clock has a rate of its own and not the configured pHertz: 92160
  // ticks make 120 seconds at 768 a second.
  for (uint8_t code : {13, 18}) {
    config.setOutputDevice(code);
    ClockText midi = clockText(92160, clockRate(config));
    EXPECT_EQ(midi.minutes + ":" + midi.seconds + "." + midi.milliseconds, "002:00.000") << int(code);
  }
  config.setOutputDevice(5);
  EXPECT_EQ(clockRate(config), config.pHertz());
  // 61 seconds and half a second more, as 5013 is half of 10026; the rest must come out as 500
  // milliseconds.
  ClockText odd = clockText(10026 * 61 + 5013, 10026);
  EXPECT_EQ(odd.minutes + ":" + odd.seconds + "." + odd.milliseconds, "001:01.500");
}

TEST(MainLoop, BarCounter) {
  struct Case {
    uint32_t rows;
    uint16_t top;
    const char* bar;
    const char* row;
  } cases[] = {{37, 16, "0003", "06"}, {0, 16, "0001", "01"}, {15, 16, "0001", "16"},
               {16, 16, "0002", "01"}, {7, 3, "0003", "02"},  {5, 0, "0006", "01"}};
  // Both numbers count from 1: 37 rows at 16 to the bar are 2 full bars and 5 rows, so bar 3, row
  // 6. A top of 0 must not divide by zero; it counts as one row to the bar.
  for (const Case& c : cases) {
    BarText t = barText(c.rows, c.top);
    EXPECT_EQ(t.bar, c.bar) << c.rows << "/" << c.top;
    EXPECT_EQ(t.row, c.row) << c.rows << "/" << c.top;
  }
}

TEST(MainLoop, TraceFollowsThePlayedRow) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
  h.module.orderList[2] = 1;
  h.run();
  followPlayback(h.editor, 2, 40);
  h.run();
  EXPECT_EQ(h.state.currentPattern, 1);
  // Lines count from 1, so the played row is topRow + cursorLine: 32 + 8 = 40.
  EXPECT_EQ(h.state.topRow, 32);
  EXPECT_EQ(h.state.cursorLine, 8);
  EXPECT_EQ(h.text(5, 41, 3), "040");
  EXPECT_EQ(h.text(7, 41, 3), "064");
  followPlayback(h.editor, 2, 62);
  h.run();
  EXPECT_EQ(h.state.topRow, 49);
  EXPECT_EQ(h.state.cursorLine, 13);
  EXPECT_EQ(h.text(22 + 15, 7, 3), "***");  // the endRow on line 16
  EXPECT_EQ(h.text(22 + 14, 7, 3), "...");
  followPlayback(h.editor, 2, 5);
  EXPECT_EQ(h.state.topRow, 0);
  EXPECT_EQ(h.state.cursorLine, 5);
}

TEST(MainLoop, RowNumbersInTheMarginOfAPatternScrolledToItsEnd) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
  h.state.topRow = 49;  // the last 15 rows and the end row
  h.run();
  for (int line = 0; line < 16; ++line) {
    std::string number = " ";  // the margin's blank, the row's number, the blank before the frame
    // Numbers count from 1 while topRow counts from 0: a top of 49 gives 050 on the first line and
    // 065 on the last.
    number += decimalText(uint16_t(50 + line), 3);
    number += " ";
    EXPECT_EQ(h.text(22 + line, 0, 5), number) << line;
    EXPECT_EQ(h.screen.attribute(22 + line, 2), h.screen.colour(COLOUR_NOTE_DATA_1)) << line;
  }
  EXPECT_EQ(h.text(37, 7, 3), "***");  // row 065 is the end row
  // A shorter pattern leaves the margin blank below its end row.
  h.scan(SCAN_INSERT);
  h.run();
  // The pattern shown now has no rows of notes: its end row is numbered 001, and the next line is
  // blank.
  EXPECT_EQ(h.text(22, 1, 3), "001");
  EXPECT_EQ(h.text(23, 1, 3), "   ");
}

TEST(MainLoop, TraceDrawsTheBarAcrossTheFourTracks) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
  h.module.orderList[2] = 1;
  h.run();
  const uint8_t bar = h.screen.colour(COLOUR_EDIT_CURSOR);
  // Every cell inside the frame on the line carries the bar, and no other line does.
  auto barLines = [&] {
    std::vector<int> lines;
    for (int line = 1; line <= 16; ++line) {
      int cells = 0;
      for (int c = 6; c <= 72; ++c) cells += h.screen.attribute(21 + line, c) == bar;
      // The edit cursor has the same colour as the bar, so a line counts as the bar when all 67
      // cells, columns 6 to 72, carry it.
      if (cells == 67)
        lines.push_back(line);
      else
        EXPECT_LE(cells, 1) << "line " << line;  // at most the edit cursor's cell
    }
    return lines;
  };
  // The lines are checked without a run in between: followPlayback has to draw the bar itself, and
  // a run with the song stopped takes it away again.
  followPlayback(h.editor, 2, 40);
  EXPECT_EQ(barLines(), std::vector<int>{8});
  EXPECT_EQ(h.screen.attribute(29, 5), h.screen.colour(COLOUR_NOTE_LINES));  // the frame stays
  followPlayback(h.editor, 2, 62);
  EXPECT_EQ(barLines(), std::vector<int>{13});
  followPlayback(h.editor, 2, 5);
  EXPECT_EQ(barLines(), std::vector<int>{5});
  // With the song stopped the line has its own colours again, and the edit cursor its highlight.
  h.run();
  EXPECT_EQ(barLines(), std::vector<int>{});
  EXPECT_EQ(h.screen.attribute(26, 12), h.screen.colour(COLOUR_NOTE_DATA_2));
  EXPECT_EQ(h.screen.attribute(26, 7), bar);
}

TEST(MainLoop, TraceInArrangeModeKeepsThePattern) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 3, 0, 10));
  h.state.arrangeOn = true;
  h.state.currentPattern = 3;
  // Arrange mode keeps the pattern being edited, whatever the order list plays. Its 10 rows and
  // end row fit into the 16 lines, so the top stays at 0.
  followPlayback(h.editor, 1, 9);
  EXPECT_EQ(h.state.currentPattern, 3);
  EXPECT_EQ(h.state.cursorLine, 9);  // a short pattern never scrolls
  EXPECT_EQ(h.state.topRow, 0);
}

TEST(MainLoop, LinkShowsThePatternUnderTheOrderCursor) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 4, 0, 2));
  h.module.orderList[3] = 4;
  h.state.linkPatterns = true;
  h.state.editMode = EDIT_ORDERS;
  h.state.orderLine = 3;
  h.state.cursorLine = 5;
  h.run();
  EXPECT_EQ(h.state.currentPattern, 4);
  EXPECT_EQ(h.state.cursorLine, 1);  // 2 rows + endRow: line 5 is gone
  EXPECT_EQ(h.text(6, 41, 3), "004");
  EXPECT_EQ(h.text(7, 41, 3), "002");
  // An empty order position leaves the view alone.
  h.state.orderLine = 4;
  h.run();
  EXPECT_EQ(h.state.currentPattern, 4);
}

TEST(MainLoop, OptionKeys) {
  EditorHarness h;
  h.scan(SCAN_ALT_G);
  h.scan(SCAN_ALT_1);
  // Alt-3 twice switches the track off and on again: it ends as On, and its voice is silent and
  // not muted.
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_ALT_3);
  h.scan(SCAN_ALT_4);
  h.run();
  EXPECT_EQ(h.text(11, 12, 3), "On ");
  EXPECT_EQ(h.text(15, 52, 3), "Off");
  EXPECT_EQ(h.text(16, 52, 3), "On ");
  EXPECT_EQ(h.text(17, 52, 3), "On ");
  EXPECT_EQ(h.text(18, 52, 3), "Off");
  EXPECT_EQ(h.engine.voice(1).state, VOICE_MUTED);
  EXPECT_EQ(h.engine.voice(3).state, VOICE_SILENT);
  h.scan(SCAN_ALT_X);
  // Queued behind Alt-X: the loop must stop at the quit request and leave this text unread.
  h.type("should not be read");
  h.run();
  EXPECT_TRUE(h.state.quitRequested);
  EXPECT_GT(h.display.pendingInputs(), 0u);
}

TEST(MainLoop, KeyTables) {
  using enum Operation;
  EXPECT_EQ(characterOperation('a'), TYPE_CHARACTER);
  // Characters above the ASCII range are typed like letters.
  EXPECT_EQ(characterOperation(0x80), TYPE_CHARACTER);
  // 127 is what Ctrl+Backspace sends, and 8 is the plain Backspace, which just moves the cursor.
  EXPECT_EQ(characterOperation(127), DELETE_ROW_AT_CURSOR);
  EXPECT_EQ(characterOperation(8), CURSOR_LEFT);
  EXPECT_EQ(characterOperation(27), ESCAPE);
  EXPECT_EQ(characterOperation(3), COPY_BLOCK);
  EXPECT_EQ(characterOperation(24), CUT_BLOCK);
  EXPECT_EQ(characterOperation(1), std::nullopt);
  EXPECT_EQ(extendedKeyOperation(SCAN_ALT_P), PLAY_SONG);
  EXPECT_EQ(extendedKeyOperation(SCAN_CTRL_PRTSC), EXPORT_CONFIG);
  EXPECT_EQ(extendedKeyOperation(0x59), std::nullopt);  // Shift+F6
  // Shift with a cursor key marks; Ctrl with it is the key alone.
  EXPECT_EQ(extendedKeyOperation(SCAN_SHIFT_UP), MARK_UP);
  EXPECT_EQ(extendedKeyOperation(SCAN_CTRL_UP), CURSOR_UP);
  EXPECT_EQ(extendedKeyOperation(SCAN_CTRL_PGDN), CURSOR_PAGE_DOWN);
  EXPECT_EQ(menuItemOperation(MENU_EDIT, 8), CLEAR_ALL);
  EXPECT_EQ(menuItemOperation(MENU_SETUP, 7), SAVE_CONFIG);
  // Menu items count from 1; a number without an item gives no operation.
  EXPECT_EQ(menuItemOperation(MENU_SETUP, 8), std::nullopt);
}

// An extended key takes two calls of waitInput, a 0 and then the scan code, because a scan code
// alone could be mistaken for a character of the same value. Ctrl-Break comes as 3, the code of
// Ctrl+C, and 0xFF is skipped, so 'z' follows directly.
TEST(MainLoop, ExtendedKeysArriveAsZeroThenScan) {
  EditorHarness h;
  h.scan(SCAN_F1);
  h.display.pushKey({0, 0});  // Ctrl-Break
  h.key(0xFF);                // typed 0xFF means nothing
  h.key('z');
  // Asking whether a key waits must not take it: the 0 of F1 is still the first thing read.
  EXPECT_TRUE(keyPressed(h.editor));
  EXPECT_EQ(waitInput(h.editor), 0);
  EXPECT_EQ(waitInput(h.editor), SCAN_F1);
  EXPECT_EQ(waitInput(h.editor), 3);
  EXPECT_EQ(waitInput(h.editor), 'z');
}

TEST(MainLoop, EndOfInputLeavesCleanly) {
  EditorHarness h;
  h.scan(SCAN_F4);  // a menu is open when the input ends
  h.run();
  EXPECT_TRUE(h.state.quitRequested);
  // Checked before leaveEditor, so it is the main loop that has to close the open menu when the
  // input ends.
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  leaveEditor(h.editor);
  EXPECT_EQ(h.display.mode(), VideoMode::NORMAL);
  EXPECT_TRUE(h.display.cursorVisible());
}

}  // namespace
}  // namespace rux
