#include <gtest/gtest.h>

#include <vector>

#include "editor/screen_layout.h"
#include "editor/window_layer.h"

namespace rux {
namespace {

constexpr LowerPart PARTS[] = {LowerPart::PATTERN, LowerPart::BOXES, LowerPart::NAMES};

TEST(ScreenLayout, WhereThePartsStand) {
  struct Case {
    int rows;
    bool ega;
    LowerPart lower;
    int shownRows;
    bool compact, topBoxes;
    int statusLine, patternTop, patternLines, messageRow, namesTop;
  } cases[] = {
      // The 80 × 50 screen, and taller ones: the pattern window takes the extra rows.
      {50, false, LowerPart::PATTERN, 50, false, true, NOT_SHOWN, 21, 16, 39, 40},
      {60, false, LowerPart::BOXES, 60, false, true, NOT_SHOWN, 21, 26, 49, 50},
      {200, false, LowerPart::PATTERN, 200, false, true, NOT_SHOWN, 21, 166, 189, 190},
      {500, false, LowerPart::PATTERN, 200, false, true, NOT_SHOWN, 21, 166, 189, 190},
      // The 43-line layout, on a terminal of 43 rows or more.
      {43, true, LowerPart::PATTERN, 43, false, true, NOT_SHOWN, 21, 16, 39, NOT_SHOWN},
      {60, true, LowerPart::PATTERN, 43, false, true, NOT_SHOWN, 21, 16, 39, NOT_SHOWN},
      // Compact screens: status line and pattern, the boxes and a pattern line, or the names.
      {24, false, LowerPart::PATTERN, 24, true, false, 1, 2, 19, 23, NOT_SHOWN},
      {24, false, LowerPart::BOXES, 24, true, true, NOT_SHOWN, 20, 1, 23, NOT_SHOWN},
      {24, false, LowerPart::NAMES, 24, true, false, 1, 2, 9, 13, 14},
      {30, false, LowerPart::PATTERN, 30, true, false, 1, 2, 25, 29, NOT_SHOWN},
      {40, false, LowerPart::BOXES, 40, true, true, NOT_SHOWN, 20, 17, 39, NOT_SHOWN},
      {49, false, LowerPart::NAMES, 49, true, false, 1, 2, 34, 38, 39},
      {10, false, LowerPart::PATTERN, 24, true, false, 1, 2, 19, 23, NOT_SHOWN},
      // /E below 43 rows: no sample names to show.
      {30, true, LowerPart::NAMES, 30, true, false, 1, 2, 25, 29, NOT_SHOWN},
  };
  for (const Case& c : cases) {
    const ScreenLayout l = screenLayout(c.rows, c.ega, c.lower);
    const std::string where = std::to_string(c.rows) + (c.ega ? " /E " : " ") + std::to_string(int(c.lower));
    EXPECT_EQ(l.rows, c.shownRows) << where;
    EXPECT_EQ(l.compact, c.compact) << where;
    EXPECT_EQ(l.topBoxes, c.topBoxes) << where;
    EXPECT_EQ(l.statusLine, c.statusLine) << where;
    EXPECT_EQ(l.patternTop, c.patternTop) << where;
    EXPECT_EQ(l.patternLines, c.patternLines) << where;
    EXPECT_EQ(l.messageRow, c.messageRow) << where;
    EXPECT_EQ(l.namesTop, c.namesTop) << where;
    EXPECT_EQ(l.orderStrip, c.compact && !c.topBoxes) << where;
  }
}

// Every row of every layout belongs to one part at most, and every part lies on the screen.
TEST(ScreenLayout, PartsFitTheScreenWithoutOverlapping) {
  for (bool ega : {false, true})
    for (int rows = SMALLEST_SCREEN_ROWS; rows <= LARGEST_SCREEN_ROWS; ++rows)
      for (LowerPart lower : PARTS) {
        const ScreenLayout l = screenLayout(rows, ega, lower);
        const std::string where = std::to_string(rows) + (ega ? " /E " : " ") + std::to_string(int(lower));
        std::vector<int> owner(std::size_t(l.rows), 0);
        auto claim = [&](int first, int last, int part) {
          for (int r = first; r <= last; ++r) {
            ASSERT_GE(r, 0) << where;
            ASSERT_LT(r, l.rows) << where;
            EXPECT_EQ(owner[std::size_t(r)], 0) << where << ": row " << r;
            owner[std::size_t(r)] = part;
          }
        };
        claim(0, 0, 1);  // the menu bar
        if (l.topBoxes) claim(TOP_BOXES_FIRST_ROW, TOP_BOXES_LAST_ROW, 2);
        if (l.statusLine != NOT_SHOWN) claim(l.statusLine, l.statusLine, 3);
        EXPECT_GE(l.patternLines, 1) << where;
        claim(l.patternTop, l.patternBottom(), 4);
        claim(l.messageRow, l.messageRow, 5);
        if (l.namesShown()) claim(l.namesTop, l.namesTop + NAMES_BOX_ROWS - 1, 6);
        // What the top boxes show stands in the status line while they are out of view.
        EXPECT_NE(l.topBoxes, l.statusLine != NOT_SHOWN) << where;
        if (!l.compact) {
          EXPECT_EQ(l.namesShown(), !ega) << where;
        }
        // A compact screen's pattern part has the window at its tallest.
        if (l.compact && lower == LowerPart::PATTERN) {
          EXPECT_EQ(l.patternLines, rows - 5) << where;
        }
      }
}

TEST(ScreenLayout, AltZGoesRoundTheLowerParts) {
  EXPECT_EQ(nextLowerPart(LowerPart::PATTERN, false), LowerPart::BOXES);
  EXPECT_EQ(nextLowerPart(LowerPart::BOXES, false), LowerPart::NAMES);
  EXPECT_EQ(nextLowerPart(LowerPart::NAMES, false), LowerPart::PATTERN);
  EXPECT_EQ(nextLowerPart(LowerPart::BOXES, true), LowerPart::PATTERN);
  EXPECT_EQ(lowerPartOf(EDIT_NOTES), LowerPart::PATTERN);
  EXPECT_EQ(lowerPartOf(EDIT_ORDERS), LowerPart::BOXES);
  EXPECT_EQ(lowerPartOf(EDIT_NAMES), LowerPart::NAMES);
}

TEST(WindowLayer, WindowsStayWhereTheyAreOnTallScreensAndFitLowOnes) {
  struct Case {
    int top, bottom;  // the window's rows, its shadow included
    int screenRows;
    bool compact;
    int shift;
  } cases[] = {
      {23, 28, 50, false, 0},                          // a message on the 80 × 50 screen
      {23, 28, 43, false, 0},                          // and in the 43-line layout
      {5, 41, 60, false, 0},                           // the memory view on a taller screen
      {23, 28, 24, true, -13},                         // centred on a compact screen
      {23, 28, 30, true, -10}, {2, 22, 24, true, -1},  // the key help laid out for 24 rows: under the menu bar
      {8, 28, 24, true, -7},                           // the programs window: just fits
      {5, 41, 24, true, -4},                           // taller than the screen: its top in view first
  };
  for (const Case& c : cases) {
    WindowLayer layer;
    layer.open(50);
    layer.fit(c.screenRows, c.compact);
    layer.place(c.top, c.bottom);
    EXPECT_EQ(layer.shift(), c.shift) << c.top << ".." << c.bottom << " on " << c.screenRows;
    if (c.bottom - c.top + 2 <= c.screenRows) {
      EXPECT_GE(c.top + layer.shift(), c.compact ? 1 : 0);
      EXPECT_LE(c.bottom + layer.shift(), c.screenRows - 1);
    }
  }
}

TEST(WindowLayer, ATallWindowFollowsItsCursorAndFitsAgainAfterAResize) {
  WindowLayer layer;
  layer.open(50);
  layer.fit(24, true);
  layer.place(5, 41);
  for (int row : {6, 20, 38, 40, 12, 7}) {
    layer.keepInView(row);
    EXPECT_GE(row + layer.shift(), 1) << row;
    EXPECT_LE(row + layer.shift(), 23) << row;
    EXPECT_GE(layer.shift(), 23 - 41) << row;  // never past the window's bottom
    EXPECT_LE(layer.shift(), 1 - 5) << row;    // nor past its top
  }
  layer.keepInView(40);
  layer.fit(30, true);  // the terminal grows: the row stays in view
  EXPECT_LE(40 + layer.shift(), 29);
  layer.fit(50, false);  // the 80 × 50 screen: where the window stands
  EXPECT_EQ(layer.shift(), 0);
  layer.setCharacter(40, 3, 'x');
  EXPECT_EQ(layer.character(40, 3), uint8_t('x'));
  EXPECT_FALSE(layer.attribute(40, 3).has_value());
  EXPECT_FALSE(layer.character(40, 4).has_value());
  layer.clear();
  EXPECT_FALSE(layer.character(40, 3).has_value());
  EXPECT_TRUE(layer.isOpen());
}

}  // namespace
}  // namespace rux
