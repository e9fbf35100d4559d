#include "editor/window_layer.h"

#include <algorithm>

#include "editor/screen_layout.h"
#include "platform/display.h"

namespace rux {

void WindowLayer::open(int rows) {
  open_ = true;
  rows_ = rows;
  cells_.assign(std::size_t(rows) * SCREEN_COLUMNS, Cell{});
  placed_ = false;
  focus_.reset();
  shift_ = 0;
}

void WindowLayer::clear() { std::fill(cells_.begin(), cells_.end(), Cell{}); }

void WindowLayer::close() {
  open_ = false;
  cells_.clear();
  placed_ = false;
  focus_.reset();
  shift_ = 0;
}

WindowLayer::Cell* WindowLayer::at(int row, int column) {
  if (row < 0 || row >= rows_ || column < 0 || column >= SCREEN_COLUMNS) return nullptr;
  return &cells_[std::size_t(row * SCREEN_COLUMNS + column)];
}

const WindowLayer::Cell* WindowLayer::at(int row, int column) const {
  return const_cast<WindowLayer*>(this)->at(row, column);
}

void WindowLayer::setCharacter(int row, int column, uint8_t c) {
  if (Cell* cell = at(row, column)) {
    cell->character = c;
    cell->hasCharacter = true;
  }
}

void WindowLayer::setAttribute(int row, int column, uint8_t a) {
  if (Cell* cell = at(row, column)) {
    cell->attribute = a;
    cell->hasAttribute = true;
  }
}

std::optional<uint8_t> WindowLayer::character(int row, int column) const {
  const Cell* cell = at(row, column);
  if (!cell || !cell->hasCharacter) return std::nullopt;
  return cell->character;
}

std::optional<uint8_t> WindowLayer::attribute(int row, int column) const {
  const Cell* cell = at(row, column);
  if (!cell || !cell->hasAttribute) return std::nullopt;
  return cell->attribute;
}

void WindowLayer::place(int top, int bottom) {
  // The same window drawn again (the next page, the next progress step) stays where it is.
  if (placed_ && top == top_ && bottom == bottom_) return;
  placed_ = true;
  top_ = top;
  bottom_ = bottom;
  focus_.reset();
  // A window taller than the screen starts with its top in view.
  shift_ = 1 - top;
  fit(screenRows_, compact_);
}

void WindowLayer::keepInView(int row) {
  focus_ = row;
  fit(screenRows_, compact_);
}

void WindowLayer::fit(int screenRows, bool compact) {
  screenRows_ = screenRows;
  compact_ = compact;
  if (!compact || !placed_) {
    shift_ = 0;
    return;
  }
  // The menu bar stays in view above every window.
  const int first = 1;
  const int last = screenRows - 1;
  const int highest = first - top_;
  const int lowest = last - bottom_;
  if (highest <= lowest) {
    // The middle of the 80 × 50 screen on the middle of this one, as near as the window fits.
    shift_ = std::clamp((screenRows - SCREEN_ROWS) / 2, highest, lowest);
    return;
  }
  shift_ = std::clamp(shift_, lowest, highest);
  if (focus_) {
    if (*focus_ + shift_ > last) shift_ = last - *focus_;
    if (*focus_ + shift_ < first) shift_ = first - *focus_;
    shift_ = std::clamp(shift_, lowest, highest);
  }
}

}  // namespace rux
