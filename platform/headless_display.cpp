/*
 * Stands in for the screen and the user: presented cells and pixels are copied for later
 * inspection, and waiting consults the script or the idle hook without sleeping.
 */
#include "platform/headless_display.h"

#include <algorithm>

namespace rux {

void HeadlessDisplay::pushText(std::string_view text) {
  for (char c : text) pushCharacter(uint8_t(c));
}

std::string HeadlessDisplay::row(int r) const {
  std::string line;
  if (r < 0 || r >= presentedRows()) return line;
  // Two bytes a cell, character first: row 1, column 3 reads byte 166.
  for (int c = 0; c < SCREEN_COLUMNS; ++c) line += char(text_[std::size_t(r * SCREEN_COLUMNS + c) * 2]);
  return line;
}

void HeadlessDisplay::setMode(VideoMode mode, int rows) {
  mode_ = mode;
  rows_ = rows;
  modes_.push_back(mode);
  // A mode switch clears the screen, as the BIOS does.
  std::fill(text_.begin(), text_.end(), 0);
  std::fill(scope_.begin(), scope_.end(), 0);
}

void HeadlessDisplay::presentText(std::span<const uint8_t> cells) {
  text_.assign(cells.begin(), cells.end());
  ++textPresents_;
}

void HeadlessDisplay::presentScope(std::span<const uint8_t> pixels) {
  // A shorter frame leaves the earlier pixels past its end.
  std::copy_n(pixels.begin(), std::min(pixels.size(), scope_.size()), scope_.begin());
  ++scopePresents_;
}

bool HeadlessDisplay::waitForInput(std::chrono::milliseconds) {
  ++waits_;
  // If the hook pushes a key yet returns false, the wait still reports true until that key is
  // taken.
  if (input_.empty() && !ended_) ended_ = !(idle_ && idle_(*this));
  return !input_.empty() || !ended_;
}

}  // namespace rux
