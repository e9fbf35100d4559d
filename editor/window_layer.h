#pragma once
// What windows, menus and dialogs draw over the editor screen, kept apart from the screen under
// them. A window is drawn where it stands on the 80 × 50 screen (its own rows); the layer
// places it on the screen there is: where it was on every screen of 43 rows and more, and on a
// compact screen centred, or, when it is taller than the screen, moved up and down so that the
// row its cursor is on stays in view. Whatever the window writes stays in the layer, so it can
// be placed again when the terminal changes size while the window is open, and closing it
// shows the screen under it as it was.
#include <cstdint>
#include <optional>
#include <vector>

namespace rux {

class WindowLayer {
 public:
  // Starts an empty layer of rows rows (the window's own rows); writes go to it from now on.
  void open(int rows);
  // Empties the layer; it stays open.
  void clear();
  void close();
  bool isOpen() const { return open_; }
  int rows() const { return rows_; }

  void setCharacter(int row, int column, uint8_t c);
  void setAttribute(int row, int column, uint8_t a);
  // What the layer holds at a cell: nothing where no window wrote (the shadow, for one, has
  // attributes and no characters).
  std::optional<uint8_t> character(int row, int column) const;
  std::optional<uint8_t> attribute(int row, int column) const;

  // The window's frame rows, its shadow's row below included.
  void place(int top, int bottom);
  // The row the window's cursor is on, to be kept in view.
  void keepInView(int row);
  // Where the window's rows go on a screen of screenRows rows (compact or not): the screen
  // row of a window row is that row + shift.
  void fit(int screenRows, bool compact);
  int shift() const { return shift_; }

 private:
  struct Cell {
    uint8_t character = 0;
    uint8_t attribute = 0;
    bool hasCharacter = false;
    bool hasAttribute = false;
  };
  Cell* at(int row, int column);
  const Cell* at(int row, int column) const;

  bool open_ = false;
  int rows_ = 0;
  std::vector<Cell> cells_;
  bool placed_ = false;
  int top_ = 0;
  int bottom_ = 0;
  std::optional<int> focus_;
  int screenRows_ = 0;
  bool compact_ = false;
  int shift_ = 0;
};

}  // namespace rux
