#pragma once
// The scope's 320 × 200 pixels as the terminal shows them: braille cells of 2 × 4 dots, a dot for
// two pixels side by side, so the 320 pixels fill 80 characters; the 200 rows of pixels are
// spread over the rows the terminal has, four dots a row (one pixel row a dot on 50 rows).
#include <cstdint>
#include <span>
#include <vector>

namespace rux {

// The dots of each cell (row × 80 + column) of rows rows, as the braille pattern's bits
// (U+2800 + bits); a pixel is lit when it is not 0.
std::vector<uint8_t> brailleCells(std::span<const uint8_t> pixels, int rows);

}  // namespace rux
