/*
 * Holds the text screen in memory as pairs of bytes, a character and then its colour attribute,
 * 160 bytes to a row. The template supplies the background characters and a colour letter for each
 * cell, which the colour table turns into an attribute. Text and colours can thus be written
 * independently, and the template's colours can be put back over any stretch of a row.
 */
#include "editor/screen.h"

#include <algorithm>

namespace rux {

const std::array<std::string_view, COLOUR_ROLES> COLOUR_ROLE_NAMES = {
    "Background",    "Pulldown lines",    "Info box lines", "Info texts",       "Info data",     "Note data 1",
    "Order data",    "Order box lines",   "Note lines",     "Note background",  "Equ 1",         "Equ 2",
    "Equ 3",         "Note data 2",       "Note data 3",    "Sample numbers",   "Sample names",  "Edit cursor",
    "Window cursor", "Window background", "Pulldown menu",  "Pulldown hilight", "Window shadow", "Window border",
};

Screen::Screen() { setColours(ConfigBlock::shipped().colourTable()); }

void Screen::setColours(std::span<const uint8_t> table) {
  // A shorter table replaces just the first entries. Cells already painted keep their attributes
  // until they are painted again.
  std::copy_n(table.begin(), std::min(table.size(), colourTable_.size()), colourTable_.begin());
}

void Screen::applyEgaLayout() {
  template_.applyEgaLayout();
  paintedCells_ = EGA_CELLS;
}

void Screen::paintTemplate() {
  for (int k = 0; k < paintedCells_; ++k) cells_[k * 2] = template_.character(k);
  for (int row = 0; row < rows(); ++row) paintTemplateColours(row, 0, SCREEN_COLUMNS - 1);
}

void Screen::paintTemplateColours(int row, int first, int last) {
  for (int c = first; c <= last; ++c) {
    int k = row * SCREEN_COLUMNS + c;
    // Letter A picks entry 0 and C entry 2; the remainder keeps any other letter inside the table.
    if (k >= 0 && k < paintedCells_)
      cells_[k * 2 + 1] = colourTable_[uint8_t(template_.colourLetter(k) - 'A') % COLOUR_TABLE_BYTES];
  }
}

// The offset counts bytes, so it moves by 2 to skip the attributes. Text that passes the right
// edge runs on into the next row and stops at the end of the buffer.
void Screen::putText(int offset, std::string_view text) {
  for (char c : text) {
    if (offset < 0 || offset >= CELL_BYTES) return;
    cells_[offset] = uint8_t(c);
    offset += 2;
  }
}

void Screen::colourBox(int boxOffset, int width, int height, int barOffset, uint8_t boxAttribute,
                       uint8_t barAttribute) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width + 2; ++c) {
      // The offsets point at characters and the 1 added reaches the attribute: row 2, column 5 is
      // 330, its colour 331. The box is two columns wider than the bar.
      int at = boxOffset + r * 160 + c * 2 + 1;
      if (at >= 0 && at < CELL_BYTES) cells_[at] = boxAttribute;
    }
  for (int c = 0; c < width; ++c) {
    int at = barOffset + c * 2 + 1;
    if (at >= 0 && at < CELL_BYTES) cells_[at] = barAttribute;
  }
}

void Screen::drawLines(int offset, std::string_view text) {
  int at = offset;
  for (char c : text) {
    // Byte 1 ends the whole text, while byte 0 goes one row down, back to the starting column.
    if (c == 1) return;
    if (c == 0) {
      offset += 160;
      at = offset;
      continue;
    }
    if (at >= 0 && at < CELL_BYTES) cells_[at] = uint8_t(c);
    at += 2;
  }
}

// There is one saved copy, so a second save overwrites the first.
void Screen::saveScreen() { std::copy_n(cells_.begin(), paintedCells_ * 2, saved_.begin()); }

void Screen::restoreScreen() { std::copy_n(saved_.begin(), paintedCells_ * 2, cells_.begin()); }

std::string Screen::text(int row, int column, int length) const {
  std::string s;
  // Reading stops at the right edge, so the result can be shorter than length.
  for (int c = column; c < column + length && c < SCREEN_COLUMNS; ++c) s += char(character(row, c));
  return s;
}

}  // namespace rux
