#include "platform/scope_braille.h"

#include "platform/display.h"

namespace rux {

std::vector<uint8_t> brailleCells(std::span<const uint8_t> pixels, int rows) {
  // The bit of the dot in row r (0..3) and column c (0, 1) of a cell.
  static constexpr uint8_t DOT_BITS[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
  std::vector<uint8_t> cells(std::size_t(SCREEN_COLUMNS * rows), 0);
  for (int y = 0; y < SCOPE_HEIGHT && std::size_t(y + 1) * SCOPE_WIDTH <= pixels.size(); ++y) {
    const int dotRow = y * rows * 4 / SCOPE_HEIGHT;
    for (int x = 0; x < SCOPE_WIDTH; ++x)
      if (pixels[std::size_t(y) * SCOPE_WIDTH + x])
        cells[std::size_t((dotRow / 4) * SCREEN_COLUMNS + x / 4)] |= DOT_BITS[dotRow % 4][(x / 2) % 2];
  }
  return cells;
}

}  // namespace rux
