#pragma once
// The editor's text screen: the cell buffer (character byte, attribute byte, 160 bytes a row),
// 80 × 50 as on the PC or laid out for the terminal's rows from the same parts (screen_layout.h),
// the built-in screen template, the 24 colour roles, the one save buffer, the layer windows
// draw on, and the drawing primitives every part of the user interface uses. Text output
// changes only character bytes and colour output only attribute bytes, so labels and values
// take the template's colours.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/screen_layout.h"
#include "editor/window_layer.h"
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

// Byte offset of the character byte of cell (row, column).
constexpr int cellOffset(int row, int column) { return row * 160 + column * 2; }

// The screen's cells before any value is written, for a layout.
class ScreenTemplate {
 public:
  explicit ScreenTemplate(const ScreenLayout& layout = {});
  // Code page 437 character and colour letter ('A' + role) of cell k (row × 80 + column).
  uint8_t character(int cell) const { return characters_[std::size_t(cell)]; }
  char colourLetter(int cell) const { return letters_[std::size_t(cell)]; }

 private:
  int rows_;
  std::vector<uint8_t> characters_;
  std::vector<char> letters_;
};

class Screen {
 public:
  Screen();

  // ---- colours and layout
  void setColours(std::span<const uint8_t> table);
  uint8_t colour(int role) const { return colourTable_[role]; }
  const std::array<uint8_t, COLOUR_TABLE_BYTES>& colourTable() const { return colourTable_; }
  // A new layout (the terminal's size, the lower part of a compact screen): the template
  // follows; the caller paints the screen again.
  void setLayout(const ScreenLayout& layout);
  const ScreenLayout& layout() const { return layout_; }
  // The 43-line layout (start-up, with /E).
  void applyEgaLayout();
  bool egaLayout() const { return layout_.ega; }
  int paintedCells() const { return layout_.rows * SCREEN_COLUMNS; }
  int rows() const { return layout_.rows; }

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
  // The one save buffer: a copy of the painted cells.
  void saveScreen();
  void restoreScreen();

  // ---- the window layer (window_layer.h): while it is open, writes go to it, and the rows
  // and columns of every cell access are the window's own (those of the 80 × 50 screen).
  void openWindowLayer();
  // The rows of the window drawn now, its shadow included.
  void placeWindow(int top, int bottom) { layer_.place(top, bottom); }
  // The row the window's cursor is on stays in view (on a screen lower than the window).
  void keepWindowRowInView(int row) { layer_.keepInView(row); }
  void clearWindowLayer() { layer_.clear(); }
  void closeWindowLayer() { layer_.close(); }
  bool windowLayerOpen() const { return layer_.isOpen(); }
  // While it is set, writes reach the screen under an open window (the screen painted again
  // for a new layout while a window stays open).
  void writeUnderWindow(bool under) { underWindow_ = under; }

  // ---- cells
  uint8_t character(int row, int column) const { return cellByte(row, column, 0); }
  uint8_t attribute(int row, int column) const { return cellByte(row, column, 1); }
  void setCharacter(int row, int column, uint8_t c) { setCellByte(row, column, 0, c); }
  void setAttribute(int row, int column, uint8_t a) { setCellByte(row, column, 1, a); }
  void setCell(int row, int column, uint8_t c, uint8_t a) {
    setCharacter(row, column, c);
    setAttribute(row, column, a);
  }
  // The characters of columns [column, column + length) of a row.
  std::string text(int row, int column, int length) const;
  std::string rowText(int row) const { return text(row, 0, SCREEN_COLUMNS); }
  // The painted cells as they are shown: the screen with the open window over it.
  std::span<const uint8_t> cells() const;
  const ScreenTemplate& screenTemplate() const { return template_; }

 private:
  bool toLayer() const { return layer_.isOpen() && !underWindow_; }
  // A cell's character (which 0) or attribute (1) byte as it is shown, and writing it, on the
  // window layer while that is open.
  uint8_t cellByte(int row, int column, int which) const;
  void setCellByte(int row, int column, int which, uint8_t value);
  // The byte of the buffer for a cell (0 the character, 1 the attribute); none outside it.
  uint8_t* byteAt(int row, int column, int which);
  const uint8_t* byteAt(int row, int column, int which) const;

  // At least the 50 rows of the PC's buffer, whatever the layout paints.
  std::vector<uint8_t> cells_ = std::vector<uint8_t>(CELL_BYTES, 0);
  std::vector<uint8_t> saved_ = std::vector<uint8_t>(CELL_BYTES, 0);
  mutable std::vector<uint8_t> shown_;
  std::array<uint8_t, COLOUR_TABLE_BYTES> colourTable_{};
  ScreenLayout layout_;
  ScreenTemplate template_;
  WindowLayer layer_;
  bool underWindow_ = false;
};

}  // namespace rux
