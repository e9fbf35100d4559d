#pragma once
// The editor's text screen: the 80 × 50 cell buffer (character byte, attribute byte, 160 bytes a
// row), the built-in screen template, the 24 colour roles, the one save buffer, and the drawing
// primitives every part of the user interface uses. Text output changes only character bytes
// and colour output only attribute bytes, so labels and values take the template's colours.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/config_block.h"
#include "platform/display.h"

namespace rux {

// Colour roles: indexes into the ColourTable.
enum ColourRole : uint8_t {
  COLOUR_BACKGROUND = 0,
  COLOUR_PULLDOWN_LINES = 1,
  COLOUR_INFO_BOX_LINES = 2,
  COLOUR_INFO_TEXTS = 3,
  COLOUR_INFO_DATA = 4,
  COLOUR_NOTE_DATA_1 = 5,
  COLOUR_ORDER_DATA = 6,
  COLOUR_ORDER_BOX_LINES = 7,
  COLOUR_NOTE_LINES = 8,
  COLOUR_NOTE_BACKGROUND = 9,
  COLOUR_EQU_1 = 10,
  COLOUR_EQU_2 = 11,
  COLOUR_EQU_3 = 12,
  COLOUR_NOTE_DATA_2 = 13,
  COLOUR_NOTE_DATA_3 = 14,
  COLOUR_SAMPLE_NUMBERS = 15,
  COLOUR_SAMPLE_NAMES = 16,
  COLOUR_EDIT_CURSOR = 17,
  COLOUR_WINDOW_CURSOR = 18,
  COLOUR_WINDOW_BACKGROUND = 19,
  COLOUR_PULLDOWN_MENU = 20,
  COLOUR_PULLDOWN_HILIGHT = 21,
  COLOUR_WINDOW_SHADOW = 22,
  COLOUR_WINDOW_BORDER = 23,
};

// The colour dialog's name of each role.
extern const std::array<std::string_view, COLOUR_ROLES> COLOUR_ROLE_NAMES;

inline constexpr int VGA_CELLS = 4000;
inline constexpr int EGA_CELLS = 3440;
inline constexpr int EGA_ROWS = 43;

// Byte offset of the character byte of cell (row, column).
constexpr int cellOffset(int row, int column) { return row * 160 + column * 2; }

class ScreenTemplate {
 public:
  ScreenTemplate();
  // Code page 437 character and colour letter ('A' + role) of cell k (row × 80 + column).
  uint8_t character(int cell) const { return characters_[cell]; }
  char colourLetter(int cell) const { return letters_[cell]; }
  // The EGA layout: rows 40 to 42 become spaces in the Background colour.
  void applyEgaLayout();

 private:
  std::array<uint8_t, VGA_CELLS> characters_{};
  std::array<char, VGA_CELLS> letters_{};
};

class Screen {
 public:
  Screen();

  // ---- colours and layout (start-up)
  void setColours(std::span<const uint8_t> table);
  uint8_t colour(int role) const { return colourTable_[role]; }
  const std::array<uint8_t, COLOUR_TABLE_BYTES>& colourTable() const { return colourTable_; }
  void applyEgaLayout();
  bool egaLayout() const { return paintedCells_ == EGA_CELLS; }
  int paintedCells() const { return paintedCells_; }
  int rows() const { return paintedCells_ / SCREEN_COLUMNS; }

  // ---- drawing
  void paintTemplate();
  // Writes the characters from a byte offset (the character byte of a cell); attributes stay.
  // No clipping on the PC; here text past the buffer's end is dropped.
  void putText(int offset, std::string_view text);
  void putText(int row, int column, std::string_view text) { putText(cellOffset(row, column), text); }
  // Attribute of a (width + 2) × height rectangle from boxOffset, then of a one-row strip of
  // width cells from barOffset.
  void colourBox(int boxOffset, int width, int height, int barOffset, uint8_t boxAttribute, uint8_t barAttribute);
  // Writes a text of lines separated by the byte 0 and ended by the byte 1, each line one row
  // below the previous one, from the same column.
  void drawLines(int offset, std::string_view text);
  // Gives cells [first, last] of a row the template's colours again.
  void paintTemplateColours(int row, int first, int last);
  void saveScreen();
  void restoreScreen();

  // ---- cells
  uint8_t character(int row, int column) const { return cells_[cellOffset(row, column)]; }
  uint8_t attribute(int row, int column) const { return cells_[cellOffset(row, column) + 1]; }
  void setCharacter(int row, int column, uint8_t c) { cells_[cellOffset(row, column)] = c; }
  void setAttribute(int row, int column, uint8_t a) { cells_[cellOffset(row, column) + 1] = a; }
  void setCell(int row, int column, uint8_t c, uint8_t a) {
    setCharacter(row, column, c);
    setAttribute(row, column, a);
  }
  // The characters of columns [column, column + length) of a row.
  std::string text(int row, int column, int length) const;
  std::string rowText(int row) const { return text(row, 0, SCREEN_COLUMNS); }
  std::span<const uint8_t> cells() const { return {cells_.data(), std::size_t(paintedCells_) * 2}; }
  const ScreenTemplate& screenTemplate() const { return template_; }

 private:
  std::array<uint8_t, CELL_BYTES> cells_{};
  std::array<uint8_t, CELL_BYTES> saved_{};
  std::array<uint8_t, COLOUR_TABLE_BYTES> colourTable_{};
  ScreenTemplate template_;
  int paintedCells_ = VGA_CELLS;
};

}  // namespace rux
