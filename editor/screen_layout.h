#pragma once
// Where the parts of the editor screen stand for a terminal of a given height. The screen is
// one stack of parts, each drawn from its rows of the 80 × 50 template: the menu bar, the top
// boxes (clock, bar, tempo, the info box, the track box and the order list beside them), the
// pattern window, the message line and the sample names. From 50 rows on every part is shown
// and the pattern window takes the rows beyond 50; at 80 × 50 that is the screen cell for
// cell. Lower screens are compact: the menu bar, the lower part and the message line, where the
// lower part shows the pattern window with as many lines as fit and, one at a time, the boxes
// that do not fit beside it (Alt-Z goes round them); a one-line status line stands for the top
// boxes while they are out of view.
#include <cstdint>

#include "model/editor_state.h"
#include "platform/display.h"

namespace rux {

// The most rows RUX fills (a taller terminal's rows beyond stay blank). The 80 × 50 screen's
// rows and the fewest RUX lays a screen out for are the display's (platform/display.h).
inline constexpr int LARGEST_SCREEN_ROWS = 200;
// The 43-line layout of /E.
inline constexpr int EGA_ROWS = 43;

// What the lower part of a compact screen shows besides the pattern window.
enum class LowerPart : uint8_t {
  PATTERN,  // the pattern window alone, with the order list's pattern numbers beside it
  BOXES,    // the top boxes as on the 80 × 50 screen, the pattern window below them
  NAMES,    // the pattern window with the sample names below it
};

// The template rows of the parts (rows of the 80 × 50 screen).
inline constexpr int TOP_BOXES_FIRST_ROW = 1;
inline constexpr int TOP_BOXES_LAST_ROW = 19;
inline constexpr int CLASSIC_PATTERN_TOP = 21;  // the pattern window's top frame
inline constexpr int CLASSIC_MESSAGE_ROW = 39;  // the message line
inline constexpr int CLASSIC_NAMES_TOP = 40;    // the sample-name box's top frame
inline constexpr int NAMES_BOX_ROWS = 10;       // the box, frames included
inline constexpr int PATTERN_FRAME_ROWS = 2;    // the window's top and bottom frames
// The order list's first line in the top boxes, and its first column.
inline constexpr int ORDER_LIST_ROW = 2;
inline constexpr int ORDER_LIST_COLUMN = 60;
// The compact screen's order strip: a box five columns wide from column 75, right of the
// pattern window, the pattern numbers in its columns 76..78.
inline constexpr int ORDER_STRIP_LEFT = 75;
inline constexpr int ORDER_STRIP_COLUMN = ORDER_STRIP_LEFT + 1;

// Where each part stands; a part out of view has no row (NOT_SHOWN).
inline constexpr int NOT_SHOWN = -1;

struct ScreenLayout {
  int rows = SCREEN_ROWS;
  bool compact = false;
  bool ega = false;
  LowerPart lower = LowerPart::PATTERN;  // a compact screen's lower part
  bool topBoxes = true;                  // rows 1..19 as on the 80 × 50 screen
  int statusLine = NOT_SHOWN;            // the compact screen's status line
  int patternTop = CLASSIC_PATTERN_TOP;  // the pattern window's top frame
  int patternLines = DEFAULT_PATTERN_LINES;
  bool orderStrip = false;  // the order list's pattern numbers right of the pattern window
  int messageRow = CLASSIC_MESSAGE_ROW;
  int namesTop = CLASSIC_NAMES_TOP;  // the sample-name box's top frame

  // The screen row of a line (1..patternLines) of the pattern window.
  int patternRow(int line) const { return patternTop + line; }
  int patternBottom() const { return patternTop + patternLines + 1; }
  // The screen row of line r (1..8) of the sample names.
  int namesRow(int line) const { return namesTop + line; }
  bool namesShown() const { return namesTop != NOT_SHOWN; }
  bool operator==(const ScreenLayout&) const = default;
};

// The layout of a screen of rows rows (taken into SMALLEST_SCREEN_ROWS..LARGEST_SCREEN_ROWS), in the 43-line
// layout or not, with the lower part a compact screen shows.
ScreenLayout screenLayout(int rows, bool ega = false, LowerPart lower = LowerPart::PATTERN);

// The lower part after Alt-Z: the pattern, the top boxes, the sample names (not in the 43-line
// layout, which has none), and round again.
LowerPart nextLowerPart(LowerPart lower, bool ega);

// The lower part that shows the cursor of an editing mode best: the pattern for notes, the top
// boxes (the order list) for orders, the sample names for names.
LowerPart lowerPartOf(uint8_t editMode);

}  // namespace rux
