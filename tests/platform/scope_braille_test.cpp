#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"
#include "platform/scope_braille.h"

namespace rux {
namespace {

std::vector<uint8_t> onePixel(int x, int y) {
  std::vector<uint8_t> pixels(std::size_t(SCOPE_WIDTH * SCOPE_HEIGHT), 0);
  pixels[std::size_t(y * SCOPE_WIDTH + x)] = 15;
  return pixels;
}

TEST(ScopeBraille, APixelIsADotOfItsCell) {
  struct Case {
    int x, y, rows;
    int cell;
    uint8_t bits;
  } cases[] = {
      // 50 rows: a dot a pixel row, two pixels a dot column.
      {0, 0, 50, 0, 0x01},
      {1, 0, 50, 0, 0x01},
      {2, 0, 50, 0, 0x08},
      {3, 3, 50, 0, 0x80},
      {319, 199, 50, 49 * 80 + 79, 0x80},
      {160, 101, 50, 25 * 80 + 40, 0x02},
      // 24 rows: the 200 pixel rows over 96 dot rows.
      {0, 199, 24, 23 * 80, 0x40},
      {0, 100, 24, 12 * 80, 0x01},
      {8, 25, 24, 3 * 80 + 2, 0x01},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> cells = brailleCells(onePixel(c.x, c.y), c.rows);
    ASSERT_EQ(cells.size(), std::size_t(c.rows * SCREEN_COLUMNS));
    for (std::size_t i = 0; i < cells.size(); ++i)
      EXPECT_EQ(cells[i], int(i) == c.cell ? c.bits : 0) << c.x << "," << c.y << " on " << c.rows << ": cell " << i;
  }
}

// On every height the terminal may have, every row of pixels lands on the screen, the rows in
// order.
TEST(ScopeBraille, EveryPixelRowLandsOnTheScreen) {
  for (int rows = SMALLEST_SCREEN_ROWS; rows <= SCREEN_ROWS; ++rows) {
    int lastRow = 0;
    for (int y = 0; y < SCOPE_HEIGHT; ++y) {
      std::vector<uint8_t> cells = brailleCells(onePixel(100, y), rows);
      int lit = -1;
      for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i]) lit = int(i) / SCREEN_COLUMNS;
      ASSERT_GE(lit, lastRow) << y << " on " << rows;
      ASSERT_LT(lit, rows) << y << " on " << rows;
      lastRow = lit;
    }
    EXPECT_EQ(lastRow, rows - 1) << rows;
  }
}

}  // namespace
}  // namespace rux
