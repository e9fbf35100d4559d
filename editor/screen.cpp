/*
 * Keeps the text screen as character and attribute bytes and does the drawing on it. The drawing
 * primitives end in setCellByte, which picks the screen buffer or, while a window is open and
 * writes are not sent under it, the window layer; cellByte reads through the same choice. cells()
 * merges the two for display. Saving and restoring bypass the layer and copy the screen buffer
 * itself. setLayout replaces the template but leaves old cell contents, so a repaint has to follow
 * it.
 */
#include "editor/screen.h"

#include <algorithm>

namespace rux {

// Indexed by ColourRole, so the order must match the enum: "Equ 1" is entry 10, as COLOUR_EQU_1
// is.
const std::array<std::string_view, COLOUR_ROLES> COLOUR_ROLE_NAMES = {
    "Background",    "Pulldown lines",    "Info box lines", "Info texts",       "Info data",     "Note data 1",
    "Order data",    "Order box lines",   "Note lines",     "Note background",  "Equ 1",         "Equ 2",
    "Equ 3",         "Note data 2",       "Note data 3",    "Sample numbers",   "Sample names",  "Edit cursor",
    "Window cursor", "Window background", "Pulldown menu",  "Pulldown hilight", "Window shadow", "Window border",
};

Screen::Screen() { setColours(ConfigBlock::shipped().colourTable()); }

void Screen::setColours(std::span<const uint8_t> table) {
  // A shorter table changes only the first roles and leaves the others as they were; extra bytes
  // are ignored.
  std::copy_n(table.begin(), std::min(table.size(), colourTable_.size()), colourTable_.begin());
}

void Screen::setLayout(const ScreenLayout& layout) {
  layout_ = layout;
  template_ = ScreenTemplate(layout);
  const std::size_t bytes = std::size_t(std::max(layout.rows, SCREEN_ROWS)) * SCREEN_COLUMNS * 2;
  cells_.resize(bytes, 0);
  saved_.resize(bytes, 0);
  // A window stays open over the new layout, where it fits there.
  layer_.fit(layout.rows, layout.compact);
}

void Screen::applyEgaLayout() { setLayout(screenLayout(layout_.rows, true, layout_.lower)); }

uint8_t* Screen::byteAt(int row, int column, int which) {
  // The column check keeps column 80 from landing on column 0 of the next row, and negatives must
  // go before the cast to an unsigned offset.
  if (row < 0 || column < 0 || column >= SCREEN_COLUMNS) return nullptr;
  std::size_t at = std::size_t(cellOffset(row, column) + which);
  return at < cells_.size() ? &cells_[at] : nullptr;
}

const uint8_t* Screen::byteAt(int row, int column, int which) const {
  return const_cast<Screen*>(this)->byteAt(row, column, which);
}

uint8_t Screen::cellByte(int row, int column, int which) const {
  if (toLayer()) {
    std::optional<uint8_t> own = which == 0 ? layer_.character(row, column) : layer_.attribute(row, column);
    if (own) return *own;
    // Where the window has no byte of its own the screen shows through, and window row r lies over
    // screen row r + shift.
    row += layer_.shift();
  }
  const uint8_t* b = byteAt(row, column, which);
  return b ? *b : 0;
}

void Screen::setCellByte(int row, int column, int which, uint8_t value) {
  if (!toLayer()) {
    if (uint8_t* b = byteAt(row, column, which)) *b = value;
  } else if (which == 0) {
    layer_.setCharacter(row, column, value);
  } else {
    layer_.setAttribute(row, column, value);
  }
}

void Screen::paintTemplate() {
  for (int k = 0; k < paintedCells(); ++k) setCharacter(k / SCREEN_COLUMNS, k % SCREEN_COLUMNS, template_.character(k));
  for (int row = 0; row < rows(); ++row) paintTemplateColours(row, 0, SCREEN_COLUMNS - 1);
}

void Screen::paintTemplateColours(int row, int first, int last) {
  for (int c = first; c <= last; ++c) {
    int k = row * SCREEN_COLUMNS + c;
    // Letters count from 'A', so 'C' takes entry 2, the info box lines; the remainder keeps the
    // index inside the table.
    if (k >= 0 && k < paintedCells())
      setAttribute(row, c, colourTable_[uint8_t(template_.colourLetter(k) - 'A') % COLOUR_TABLE_BYTES]);
  }
}

namespace {

// The cell of a byte offset.
struct OffsetCell {
  int row, column;
};
// Offset 170 is row 1, column 5: 170 / 160 = 1, and the 10 bytes left are 5 cells.
OffsetCell cellAt(int offset) { return {offset / 160, (offset % 160) / 2}; }

}  // namespace

void Screen::putText(int offset, std::string_view text) {
  for (char c : text) {
    if (offset < 0 || offset >= int(cells_.size())) return;
    OffsetCell cell = cellAt(offset);
    setCharacter(cell.row, cell.column, uint8_t(c));
    offset += 2;
  }
}

// The bar is coloured after the box, so its attribute wins where they overlap. Offsets run on
// linearly, so a box past column 79 continues on the next row. Negative offsets are skipped
// because division truncates toward zero: -1 would give row 0, column 0.
void Screen::colourBox(int boxOffset, int width, int height, int barOffset, uint8_t boxAttribute,
                       uint8_t barAttribute) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width + 2; ++c) {
      int at = boxOffset + r * 160 + c * 2;
      if (at >= 0) setAttribute(cellAt(at).row, cellAt(at).column, boxAttribute);
    }
  for (int c = 0; c < width; ++c) {
    int at = barOffset + c * 2;
    if (at >= 0) setAttribute(cellAt(at).row, cellAt(at).column, barAttribute);
  }
}

// From offset 164, the bytes 'A', 0, 'B', 1 put A at row 1, column 2 and B at row 2, column 2.
void Screen::drawLines(int offset, std::string_view text) {
  int at = offset;
  for (char c : text) {
    if (c == 1) return;
    if (c == 0) {
      offset += 160;
      at = offset;
      continue;
    }
    if (at >= 0) setCharacter(cellAt(at).row, cellAt(at).column, uint8_t(c));
    at += 2;
  }
}

// A second save overwrites the first.
void Screen::saveScreen() { std::copy_n(cells_.begin(), paintedCells() * 2, saved_.begin()); }

void Screen::restoreScreen() { std::copy_n(saved_.begin(), paintedCells() * 2, cells_.begin()); }

void Screen::openWindowLayer() {
  layer_.open(std::max(rows(), SCREEN_ROWS));
  layer_.fit(rows(), layout_.compact);
}

// With a window open the span points into shown_, which the next call rebuilds, so it must not be
// kept.
std::span<const uint8_t> Screen::cells() const {
  const std::size_t bytes = std::size_t(paintedCells()) * 2;
  if (!layer_.isOpen()) return {cells_.data(), bytes};
  shown_.assign(cells_.begin(), cells_.begin() + std::ptrdiff_t(bytes));
  for (int row = 0; row < layer_.rows(); ++row) {
    const int shownRow = row + layer_.shift();
    // shown_ holds only the painted rows, so window rows shifted outside them have no place in it.
    if (shownRow < 0 || shownRow >= rows()) continue;
    for (int column = 0; column < SCREEN_COLUMNS; ++column) {
      const std::size_t at = std::size_t(cellOffset(shownRow, column));
      if (auto c = layer_.character(row, column)) shown_[at] = *c;
      if (auto a = layer_.attribute(row, column)) shown_[at + 1] = *a;
    }
  }
  return {shown_.data(), bytes};
}

std::string Screen::text(int row, int column, int length) const {
  std::string s;
  for (int c = column; c < column + length && c < SCREEN_COLUMNS; ++c) s += char(character(row, c));
  return s;
}

}  // namespace rux
