#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor/pattern_view.h"
#include "editor/status_area.h"
#include "editor_harness.h"
#include "model/cp437.h"
#include "model/pattern_storage.h"
#include "module_snapshot.h"

namespace rux {
namespace {

// Every colour role its own attribute, so that a highlight tells which role it is.
void distinctColours(EditorHarness& h) {
  std::array<uint8_t, COLOUR_TABLE_BYTES> table{};
  for (int i = 0; i < COLOUR_TABLE_BYTES; ++i) table[std::size_t(i)] = uint8_t(0x40 + i);
  h.screen.setColours(table);
  h.state.refreshMask = REFRESH_ALL;
}

uint8_t shownAttribute(const EditorHarness& h, int row, int column) {
  return h.display.lastText()[std::size_t(row * SCREEN_COLUMNS + column) * 2 + 1];
}

// The rows of the shown screen that have a cell in a colour role.
std::vector<int> rowsWithRole(const EditorHarness& h, int role) {
  std::vector<int> rows;
  for (int r = 0; r < h.display.presentedRows(); ++r)
    for (int c = 0; c < SCREEN_COLUMNS; ++c)
      if (shownAttribute(h, r, c) == h.screen.colour(role)) {
        rows.push_back(r);
        break;
      }
  return rows;
}

// Columns of a shown row, as UTF-8.
std::string shownText(const EditorHarness& h, int row, int column, int length) {
  return cp437ToUtf8(h.display.row(row).substr(std::size_t(column), std::size_t(length)));
}

bool shownAnywhere(const EditorHarness& h, const std::string& utf8) {
  for (int r = 0; r < h.display.presentedRows(); ++r)
    if (h.shownRow(r).find(utf8) != std::string::npos) return true;
  return false;
}

TEST(CompactScreen, TheScreenOf80x24) {
  EditorHarness h(false, 24);
  h.run();
  ASSERT_EQ(h.display.presentedRows(), 24);
  EXPECT_EQ(h.shownRow(0), "       File       Play       Edit       Samples       Options       SetUp       ");
  EXPECT_EQ(shownText(h, 1, 0, 57), " 000:00.000 Bar 0001 01 Tempo 120.000 Pat 001 Free 999984");
  EXPECT_EQ(shownText(h, 1, 57, 23), std::string(23, ' '));
  EXPECT_EQ(h.shownRow(2), "     ┌────────────────┬────────────────┬────────────────┬────────────────┐ ┌───┐");
  EXPECT_EQ(h.shownRow(3), " 001 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ │001│");
  for (int r = 4; r <= 21; ++r)
    EXPECT_EQ(h.shownRow(r), "     │                │                │                │                │ │000│") << r;
  EXPECT_EQ(h.shownRow(22), "     └────────────────┴────────────────┴────────────────┴────────────────┘ └───┘");
  EXPECT_EQ(h.shownRow(23), std::string(80, ' '));
  EXPECT_EQ(h.state.patternLines, 19);
  EXPECT_EQ(shownAttribute(h, 3, 7), h.screen.colour(COLOUR_EDIT_CURSOR));
  // Typing a note, and piano keys' fields in the status line.
  h.type("c");
  h.scan(SCAN_ALT_K);
  h.run();
  EXPECT_EQ(shownText(h, 3, 0, 23), " 001 │ C 4  00 .00 40 │");
  EXPECT_EQ(shownText(h, 4, 0, 23), " 002 │ ***  00 .00 40 │");
  EXPECT_EQ(shownText(h, 1, 45, 35), " Free 999968 Oct 4 Step 01 Smp 00  ");
}

TEST(CompactScreen, AltZAndTheEditingModesShowTheHiddenBoxes) {
  EditorHarness h(false, 24);
  h.run();
  h.scan(SCAN_ALT_Z);
  h.run();
  // The top boxes as on the 80 × 50 screen, a line of the pattern window under them.
  EXPECT_EQ(h.shownRow(2), "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo: 120.000 │  │001: 001           │");
  EXPECT_EQ(h.shownRow(18), "│ Track 4:                                      00  On  │  │017: 000 End       │");
  EXPECT_EQ(h.shownRow(21), " 001 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │ ***  00 .00 40 │      ");
  EXPECT_EQ(shownAttribute(h, 21, 7), h.screen.colour(COLOUR_EDIT_CURSOR));
  h.scan(SCAN_ALT_Z);
  h.run();
  EXPECT_EQ(h.shownRow(15), "│ 00:                 08:                 10:                 18:              │");
  EXPECT_EQ(h.shownRow(23), "└──────────────────────────────────────────────────────────────────────────────┘");
  h.scan(SCAN_ALT_Z);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::PATTERN);

  // F2 brings the order list, F3 the sample names; the cursor is highlighted there.
  h.scan(SCAN_F2);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::BOXES);
  EXPECT_EQ(shownAttribute(h, 2, 65), h.screen.colour(COLOUR_EDIT_CURSOR));
  // Alt-Z looks elsewhere; a key for the order list brings it back.
  h.scan(SCAN_ALT_Z);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::NAMES);
  h.scan(SCAN_DOWN);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::BOXES);
  EXPECT_EQ(shownAttribute(h, 3, 65), h.screen.colour(COLOUR_EDIT_CURSOR));
  h.scan(SCAN_F3);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::NAMES);
  EXPECT_EQ(shownAttribute(h, 15, 6), h.screen.colour(COLOUR_EDIT_CURSOR));
  // The pattern window is in every part: F1 leaves the part as it is.
  h.scan(SCAN_F1);
  h.run();
  EXPECT_EQ(h.screen.layout().lower, LowerPart::NAMES);
  EXPECT_EQ(shownAttribute(h, 3, 7), h.screen.colour(COLOUR_EDIT_CURSOR));
}

TEST(CompactScreen, AltZOnTheWholeScreenSaysSo) {
  EditorHarness h;
  h.run();
  const ScreenLayout before = h.screen.layout();
  h.scan(SCAN_ALT_Z);
  h.run();
  EXPECT_EQ(h.screen.layout(), before);
  EXPECT_NE(h.row(CLASSIC_MESSAGE_ROW).find("every box is on the screen"), std::string::npos);
}

// The info and track boxes out of view, their switches say how they stand on the message line.
TEST(CompactScreen, SwitchesOutOfViewSayHowTheyStand) {
  struct Case {
    uint8_t scan;
    const char* text;
  } cases[] = {{SCAN_ALT_G, "Trace: On"}, {SCAN_ALT_A, "Arrange: On"}, {SCAN_ALT_2, "Track 2: Off"}};
  for (const Case& c : cases) {
    EditorHarness low(false, 24);
    low.scan(c.scan);
    low.run();
    EXPECT_EQ(low.text(23, MESSAGE_LINE_COLUMN, int(std::string(c.text).size())), c.text);
    // With the boxes in view they show it, as on the 80 × 50 screen.
    EditorHarness boxes(false, 24);
    boxes.scan(SCAN_ALT_Z);
    boxes.scan(c.scan);
    boxes.run();
    EXPECT_EQ(boxes.text(23, MESSAGE_LINE_COLUMN, 20), std::string(20, ' ')) << c.text;
  }
}

TEST(CompactScreen, The43LineLayoutOnALowTerminalHasNoSampleNames) {
  EditorHarness h(true, 30);
  h.run();
  EXPECT_TRUE(h.screen.layout().compact);
  h.scan(SCAN_F3);
  h.run();
  EXPECT_EQ(h.state.editMode, EDIT_NOTES);
  for (LowerPart part : {LowerPart::BOXES, LowerPart::PATTERN}) {
    h.scan(SCAN_ALT_Z);
    h.run();
    EXPECT_EQ(h.screen.layout().lower, part);
  }
}

// Trace keeps the played row in view, on the bar, whatever the window's height.
TEST(CompactScreen, TracePlaysThroughA64RowPatternOnEveryScreen) {
  struct Case {
    int rows;
    std::vector<uint8_t> keys;  // the lower part chosen first
  } cases[] = {{24, {}}, {24, {SCAN_ALT_Z}}, {24, {SCAN_ALT_Z, SCAN_ALT_Z}}, {30, {}}, {40, {}}, {50, {}}, {60, {}}};
  for (const Case& c : cases) {
    EditorHarness h(false, c.rows);
    distinctColours(h);
    ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
    for (uint8_t scan : c.keys) h.scan(scan);
    h.run();
    const ScreenLayout& layout = h.screen.layout();
    for (int played = 1; played <= 64; ++played) {
      followPlayback(h.editor, 1, played);
      paintRefreshMask(h.editor);
      presentScreen(h.editor);
      const std::string where =
          std::to_string(c.rows) + " rows, " + std::to_string(c.keys.size()) + " Alt-Z, row " + std::to_string(played);
      const int line = h.state.cursorLine;
      ASSERT_GE(line, 1) << where;
      ASSERT_LE(line, layout.patternLines) << where;
      const int row = layout.patternRow(line);
      EXPECT_EQ(shownText(h, row, 1, 3), std::string(played < 10 ? "00" : "0") + std::to_string(played)) << where;
      EXPECT_EQ(shownAttribute(h, row, PATTERN_INNER_FIRST_COLUMN), h.screen.colour(COLOUR_EDIT_CURSOR)) << where;
      EXPECT_EQ(shownAttribute(h, row, PATTERN_INNER_LAST_COLUMN), h.screen.colour(COLOUR_EDIT_CURSOR)) << where;
    }
  }
}

// A resize moves to the other layout at once, with the cursor on its row and track and an
// open window still open; PgDn goes by the window's lines.
TEST(CompactScreen, ResizingKeepsTheCursorAndTheOpenWindow) {
  EditorHarness h;
  distinctColours(h);
  ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
  h.scan(SCAN_PGDN);
  h.scan(SCAN_PGDN);
  for (int i = 0; i < 7; ++i) h.scan(SCAN_DOWN);
  h.key(KEY_TAB);
  h.key(KEY_TAB);
  h.run();
  const int cursorRow = h.state.topRow + h.state.cursorLine - 1;
  ASSERT_EQ(cursorRow, 39);
  auto expectCursorShown = [&](const std::string& where) {
    EXPECT_EQ(h.state.topRow + h.state.cursorLine - 1, cursorRow) << where;
    EXPECT_EQ(h.state.trackCursor, 2) << where;
    const int row = h.screen.layout().patternRow(h.state.cursorLine);
    EXPECT_EQ(shownText(h, row, 1, 3), "040") << where;
    EXPECT_EQ(shownAttribute(h, row, 7 + 2 * 17), h.screen.colour(COLOUR_EDIT_CURSOR)) << where;
  };
  std::vector<std::string> memoryFrames;
  std::vector<std::function<void()>> steps = {
      [&] { h.display.setTextRows(24); },
      [&] {
        expectCursorShown("at 24 rows");
        EXPECT_EQ(h.display.presentedRows(), 24);
        h.scan(SCAN_ALT_M);
      },
      [&] {
        memoryFrames.push_back(shownText(h, 1, 14, 3));
        h.display.setTextRows(50);
      },
      [&] {
        // Still open over the 80 × 50 screen, where it stands there.
        EXPECT_EQ(h.display.presentedRows(), 50);
        memoryFrames.push_back(shownText(h, 5, 14, 3));
        EXPECT_EQ(h.state.screenState, SCREEN_WINDOW);
        h.key(KEY_ESC);
      },
      [&] {
        EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
        EXPECT_EQ(shownText(h, 2, 0, 20), "│ Clock: 000:00.000 ");
        expectCursorShown("back at 50 rows");
        h.display.setTextRows(30);
      },
      [&] {
        expectCursorShown("at 30 rows");
        h.scan(SCAN_PGDN);
      },
      [&] { EXPECT_EQ(h.state.topRow + h.state.cursorLine - 1, cursorRow + 25); },
  };
  h.runSteps(steps);
  EXPECT_EQ(memoryFrames, (std::vector<std::string>{"╔══", "╔══"}));
}

// On a screen lower than a window, the window's cursor stays in view: the memory view's
// slots, the file list's names, a prompt's line; the key help pages by the screen's rows.
TEST(CompactScreen, WindowsKeepTheirCursorInViewOnALowScreen) {
  EditorHarness h(false, 24);
  distinctColours(h);
  h.run();
  std::vector<std::vector<int>> cursorRows;
  auto noteCursorRows = [&] { cursorRows.push_back(rowsWithRole(h, COLOUR_WINDOW_CURSOR)); };
  std::vector<std::function<void()>> steps = {
      [&] { h.scan(SCAN_ALT_M); },
      [&] {
        noteCursorRows();
        for (int i = 0; i < 31; ++i) h.scan(SCAN_DOWN);
      },
      [&] {
        noteCursorRows();
        EXPECT_TRUE(shownAnywhere(h, "1F:"));
        h.key(KEY_ESC);
        h.scan(SCAN_ALT_T);
      },
      [&] {
        noteCursorRows();
        EXPECT_TRUE(shownAnywhere(h, "Tempo: 120.000"));
        h.key(KEY_ESC);
        h.scan(SCAN_ALT_SLASH);
      },
      [&] {
        EXPECT_TRUE(shownAnywhere(h, "Keys: notes"));
        EXPECT_TRUE(shownAnywhere(h, "Page 1 of"));
        h.key(KEY_ESC);
      },
  };
  h.runSteps(steps);
  ASSERT_EQ(cursorRows.size(), 3u);
  for (const auto& rows : cursorRows) {
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_GE(rows.front(), 1);
    EXPECT_LE(rows.front(), 23);
  }
  EXPECT_GT(cursorRows[1].front(), cursorRows[0].front());
}

TEST(CompactScreen, TheMenusFitTheLowestScreen) {
  for (uint8_t menu = SCAN_F4; menu <= SCAN_F9; ++menu) {
    EditorHarness h(false, 24);
    h.run();
    bool seen = false;
    h.runSteps({[&] { h.scan(menu); },
                [&] {
                  // The box's last line is on the screen, under the menu bar.
                  for (int r = 2; r < 24; ++r)
                    if (h.shownRow(r).find("└──") != std::string::npos && h.shownRow(r).find("┘") != std::string::npos)
                      seen = true;
                  h.key(KEY_ESC);
                }});
    EXPECT_TRUE(seen) << int(menu);
  }
}

// The wheel scrolls the pattern window three rows a step and never changes the song; in a
// menu and outside the pattern window it does nothing.
TEST(CompactScreen, TheWheelScrollsThePatternWindowAndTypesNothing) {
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 64));
  h.run();
  const ModuleSnapshot song = snapshotOf(h.module);
  h.display.pushWheel(30, 20, +1);
  h.display.pushWheel(30, 20, +1);
  h.run();
  EXPECT_EQ(h.state.topRow, 6);
  EXPECT_EQ(h.state.topRow + h.state.cursorLine - 1, 6);  // it went along on the top line
  EXPECT_EQ(h.row(22).substr(1, 3), "007");
  h.display.pushWheel(30, 20, -1);
  h.run();
  EXPECT_EQ(h.state.topRow, 3);
  const EditCursors before = h.state.cursors();
  h.display.pushWheel(5, 20, +1);   // the info box
  h.display.pushWheel(45, 20, +1);  // the sample names
  h.scan(SCAN_F4);
  h.display.pushWheel(3, 10, +1);  // on the open File menu's items
  h.display.pushWheel(0, 20, +1);  // on a title
  h.key(KEY_ESC);
  h.run();
  EXPECT_EQ(h.state.cursors(), before);
  EXPECT_EQ(h.state.currentMenu, int(MENU_FILE));
  EXPECT_TRUE(snapshotOf(h.module) == song);
}

}  // namespace
}  // namespace rux
