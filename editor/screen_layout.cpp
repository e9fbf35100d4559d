#include "editor/screen_layout.h"

#include <algorithm>

namespace rux {

namespace {

// The rows above the pattern window on the 80 × 50 screen and below it: the top boxes and
// the blank row after them; the message line and the sample names.
constexpr int CLASSIC_ROWS_ABOVE = CLASSIC_PATTERN_TOP;
constexpr int CLASSIC_ROWS_BELOW = 1 + NAMES_BOX_ROWS;

ScreenLayout fullScreen(int rows) {
  ScreenLayout l;
  l.rows = rows;
  l.patternLines = rows - CLASSIC_ROWS_ABOVE - PATTERN_FRAME_ROWS - CLASSIC_ROWS_BELOW;
  l.messageRow = l.patternBottom() + 1;
  l.namesTop = l.messageRow + 1;
  return l;
}

// The 43 rows of /E: the 80 × 50 screen without the sample names.
ScreenLayout egaScreen() {
  ScreenLayout l;
  l.rows = EGA_ROWS;
  l.ega = true;
  l.namesTop = NOT_SHOWN;
  return l;
}

// Menu bar, lower part, message line; the pattern window takes what the other parts leave.
ScreenLayout compactScreen(int rows, bool ega, LowerPart lower) {
  ScreenLayout l;
  l.rows = rows;
  l.compact = true;
  l.ega = ega;
  l.lower = lower;
  l.messageRow = rows - 1;
  l.namesTop = NOT_SHOWN;
  if (lower == LowerPart::BOXES) {
    l.patternTop = TOP_BOXES_LAST_ROW + 1;
  } else {
    l.topBoxes = false;
    l.statusLine = 1;
    l.patternTop = 2;
    l.orderStrip = true;
  }
  if (lower == LowerPart::NAMES) {
    l.namesTop = rows - NAMES_BOX_ROWS;
    l.messageRow = l.namesTop - 1;
  }
  l.patternLines = l.messageRow - l.patternTop - PATTERN_FRAME_ROWS;
  return l;
}

}  // namespace

ScreenLayout screenLayout(int rows, bool ega, LowerPart lower) {
  rows = std::clamp(rows, SMALLEST_SCREEN_ROWS, LARGEST_SCREEN_ROWS);
  if (ega && lower == LowerPart::NAMES) lower = LowerPart::PATTERN;
  ScreenLayout l = ega && rows >= EGA_ROWS       ? egaScreen()
                   : !ega && rows >= SCREEN_ROWS ? fullScreen(rows)
                                                 : compactScreen(rows, ega, lower);
  // A taller screen shows every part; the lower part chosen comes back when it is low again.
  l.lower = lower;
  return l;
}

LowerPart nextLowerPart(LowerPart lower, bool ega) {
  switch (lower) {
    case LowerPart::PATTERN: return LowerPart::BOXES;
    case LowerPart::BOXES: return ega ? LowerPart::PATTERN : LowerPart::NAMES;
    default: return LowerPart::PATTERN;
  }
}

LowerPart lowerPartOf(uint8_t editMode) {
  switch (editMode) {
    case EDIT_ORDERS: return LowerPart::BOXES;
    case EDIT_NAMES: return LowerPart::NAMES;
    default: return LowerPart::PATTERN;
  }
}

}  // namespace rux
