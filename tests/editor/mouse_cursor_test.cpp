#include <gtest/gtest.h>

#include "editor/edit_cursor.h"
#include "editor/mouse_cursor.h"
#include "editor_harness.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

// A 20-row pattern seen from row 4, with the cursor on orders position 3 of the list from 10.
EditorHarness& preparedHarness(EditorHarness& h) {
  EXPECT_TRUE(insertRows(h.module, 1, 0, 20));
  h.state.topRow = 4;
  h.state.orderTop = 10;
  return h;
}

TEST(MouseCursor, PressesInTheWindowsMoveTheCursor) {
  struct Case {
    int row, column;
    uint8_t mode;
    int line, track, noteColumn;  // notes
    int orderLine, orderColumn;   // orders
    int nameRow, nameColumn, namePos;
  } cases[] = {
      // The pattern window: line, track and the column's stop (a blank cell: the stop before).
      {22, 7, EDIT_NOTES, 1, 0, COLUMN_NOTE, 1, 1, 1, 0, 1},
      {22, 6, EDIT_NOTES, 1, 0, COLUMN_NOTE, 1, 1, 1, 0, 1},
      {25, 26, EDIT_NOTES, 4, 1, COLUMN_OCTAVE, 1, 1, 1, 0, 1},
      {25, 28, EDIT_NOTES, 4, 1, COLUMN_OCTAVE, 1, 1, 1, 0, 1},
      {37, 49, EDIT_NOTES, 16, 2, COLUMN_EFFECT, 1, 1, 1, 0, 1},
      {30, 71, EDIT_NOTES, 9, 3, COLUMN_VOLUME_LOW, 1, 1, 1, 0, 1},
      {30, 72, EDIT_NOTES, 9, 3, COLUMN_VOLUME_LOW, 1, 1, 1, 0, 1},
      {30, 22, EDIT_NOTES, 9, 0, COLUMN_VOLUME_LOW, 1, 1, 1, 0, 1},  // the line between tracks 1 and 2
      // The order list: the line; digits 1..3 (the position's number gives the first, the
      // blank after the digits the last), the name's cells 5..14.
      {2, 65, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 1, 1, 1, 0, 1},
      {18, 60, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 17, 1, 1, 0, 1},
      {7, 67, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 6, 3, 1, 0, 1},
      {7, 68, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 6, 3, 1, 0, 1},
      {7, 69, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 6, 5, 1, 0, 1},
      {7, 78, EDIT_ORDERS, 1, 0, COLUMN_NOTE, 6, 14, 1, 0, 1},
      // The sample names: the slot's row and group, the name's cell (the number gives the first).
      {41, 6, EDIT_NAMES, 1, 0, COLUMN_NOTE, 1, 1, 1, 0, 1},
      {48, 2, EDIT_NAMES, 1, 0, COLUMN_NOTE, 1, 1, 8, 0, 1},
      {43, 29, EDIT_NAMES, 1, 0, COLUMN_NOTE, 1, 1, 3, 1, 4},
      {46, 77, EDIT_NAMES, 1, 0, COLUMN_NOTE, 1, 1, 6, 3, 12},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    preparedHarness(h).run();
    h.display.pushClick(c.row, c.column);
    h.run();
    const EditorState& s = h.state;
    EXPECT_EQ(s.editMode, c.mode) << c.row << "," << c.column;
    EXPECT_EQ(s.topRow, 4);
    EXPECT_EQ(s.orderTop, 10);
    EXPECT_EQ(std::vector<int>({s.cursorLine, s.trackCursor, s.noteColumn, s.orderLine, s.orderColumn, s.nameRow,
                                s.nameColumn, s.namePos}),
              std::vector<int>(
                  {c.line, c.track, c.noteColumn, c.orderLine, c.orderColumn, c.nameRow, c.nameColumn, c.namePos}))
        << c.row << "," << c.column;
    // The highlight is where the cursor is, and only there.
    EditCursorCell cell = editCursorCell(s);
    EXPECT_EQ(h.screen.attribute(cell.row, cell.column), h.screen.colour(COLOUR_EDIT_CURSOR))
        << c.row << "," << c.column;
    if (cell.row != 22 || cell.column != 7) {  // where it started
      EXPECT_NE(h.screen.attribute(22, 7), h.screen.colour(COLOUR_EDIT_CURSOR)) << c.row << "," << c.column;
    }
  }
}

TEST(MouseCursor, PressesOutsideTheWindowsChangeNothing) {
  // The margins, the frames, the lines below the pattern's end row, the info boxes, the tracks.
  const std::pair<int, int> presses[] = {{22, 2},  {22, 5}, {22, 73}, {21, 30}, {38, 30}, {39, 30}, {20, 10}, {5, 20},
                                         {15, 20}, {1, 65}, {19, 65}, {40, 10}, {49, 10}, {41, 0},  {41, 79}};
  for (auto [row, column] : presses) {
    EditorHarness h;
    ASSERT_TRUE(insertRows(h.module, 1, 0, 3));  // rows 001..003 and the end row on line 4
    h.run();
    const EditCursors before = h.state.cursors();
    const std::vector<uint8_t> screen(h.screen.cells().begin(), h.screen.cells().end());
    h.display.pushClick(row, column);
    h.run();
    EXPECT_EQ(h.state.cursors(), before) << row << "," << column;
    EXPECT_EQ(std::vector<uint8_t>(h.screen.cells().begin(), h.screen.cells().end()), screen) << row << "," << column;
  }
  EditorHarness h;
  ASSERT_TRUE(insertRows(h.module, 1, 0, 3));
  h.run();
  EXPECT_FALSE(cursorAtPress(h.state, h.module, 27, 10));  // line 6: below the end row
  EXPECT_TRUE(cursorAtPress(h.state, h.module, 25, 10));   // line 4: the end row
}

TEST(MouseCursor, NoSampleNamesInTheShortLayout) {
  EditorHarness h(true);
  h.run();
  h.display.pushClick(41, 10);
  h.run();
  EXPECT_EQ(h.state.editMode, EDIT_NOTES);
  EXPECT_EQ(h.state.nameRow, 1);
}

}  // namespace
}  // namespace rux
