#include <gtest/gtest.h>

#include <algorithm>

#include "model/editor_state.h"

namespace rux {
namespace {

int cursorRowOf(const EditorState& s) { return s.topRow + s.cursorLine - 1; }

// The window shows rows topRow..topRow + lines − 1 and never more than the endRow's line past
// the last row; the cursor is on one of its lines.
void expectValidView(const EditorState& s, int rows, const std::string& where) {
  EXPECT_GE(s.topRow, 0) << where;
  EXPECT_LE(s.topRow, std::max(0, rows - (s.patternLines - 1))) << where;
  EXPECT_GE(s.cursorLine, 1) << where;
  EXPECT_LE(s.cursorLine, s.patternLines) << where;
  EXPECT_LE(cursorRowOf(s), rows) << where;
}

TEST(EditorState, PlayedRowOnTheClassicWindow) {
  // The 80 × 50 screen: row 40 of 64 on line 8 (rows 33..48), row 62 on line 13 with the
  // endRow on the last line (rows 50..64), row 5 on line 5.
  struct Case {
    int rows, row, topRow, line;
  } cases[] = {{64, 40, 32, 8}, {64, 62, 49, 13}, {64, 5, 0, 5}, {64, 8, 0, 8},   {64, 57, 49, 8},
               {64, 58, 49, 9}, {64, 64, 49, 15}, {10, 9, 0, 9}, {15, 15, 0, 15}, {16, 12, 1, 11}};
  for (const Case& c : cases) {
    EditorState s;
    s.showPlayedRow(c.rows, c.row);
    EXPECT_EQ(s.topRow, c.topRow) << c.rows << "/" << c.row;
    EXPECT_EQ(s.cursorLine, c.line) << c.rows << "/" << c.row;
  }
}

TEST(EditorState, PlayedRowStaysInViewInWindowsOfEveryHeight) {
  for (int lines : {1, 2, 9, 16, 19, 26, 45, 166})
    for (int rows : {0, 1, 8, 15, 16, 63, 64, 200})
      for (int row = 1; row <= rows; ++row) {
        EditorState s;
        s.patternLines = lines;
        s.showPlayedRow(rows, row);
        const std::string where = std::to_string(lines) + " lines, " + std::to_string(row) + "/" + std::to_string(rows);
        EXPECT_EQ(cursorRowOf(s), row - 1) << where;
        expectValidView(s, rows, where);
        // On the middle line wherever the pattern allows it.
        const int middle = (lines + 1) / 2;
        if (rows >= lines && row >= middle && rows - row >= lines - middle - 1) {
          EXPECT_EQ(s.cursorLine, middle) << where;
        }
      }
}

TEST(EditorState, ANewWindowHeightKeepsTheCursorRow) {
  struct Case {
    int lines, topRow, cursorLine, newLines, rows;
  } cases[] = {
      {16, 40, 12, 1, 64},   // 80 × 50 to the compact screen's boxes: the one line is the cursor's
      {1, 51, 1, 19, 64},    // and to its pattern part
      {19, 0, 19, 16, 64},   // the cursor below the new last line
      {16, 48, 16, 26, 64},  // a taller window near the end: the view moves up
      {16, 0, 3, 26, 10},    // a short pattern
      {26, 30, 20, 9, 64},
  };
  for (const Case& c : cases) {
    EditorState s;
    s.patternLines = c.lines;
    s.topRow = c.topRow;
    s.cursorLine = c.cursorLine;
    const int row = cursorRowOf(s);
    s.setPatternLines(c.newLines, c.rows);
    const std::string where = std::to_string(c.lines) + " -> " + std::to_string(c.newLines);
    EXPECT_EQ(s.patternLines, c.newLines) << where;
    EXPECT_EQ(cursorRowOf(s), row) << where;
    expectValidView(s, c.rows, where);
  }
}

TEST(EditorState, TheWheelScrollsTheWindowAndTheCursorGoesAlongAtItsEdge) {
  struct Case {
    int topRow, cursorLine, by, rows, topAfter, rowAfter;
  } cases[] = {
      {10, 8, 3, 64, 13, 17},   // the cursor row stays in view: it keeps it
      {10, 2, 3, 64, 13, 13},   // it would leave at the top: it goes along on line 1
      {10, 16, -3, 64, 7, 22},  // and at the bottom
      {47, 5, 3, 64, 49, 51},   // no further than the endRow on the last line
      {2, 5, -3, 64, 0, 6},     // nor above row 1
      {0, 5, 3, 10, 0, 4},      // a short pattern does not scroll
  };
  for (const Case& c : cases) {
    EditorState s;
    s.topRow = c.topRow;
    s.cursorLine = c.cursorLine;
    s.scrollView(c.by, c.rows);
    EXPECT_EQ(s.topRow, c.topAfter) << c.topRow << " by " << c.by;
    EXPECT_EQ(cursorRowOf(s), c.rowAfter) << c.topRow << " by " << c.by;
    expectValidView(s, c.rows, std::to_string(c.topRow));
  }
}

}  // namespace
}  // namespace rux
