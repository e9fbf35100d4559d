#include "editor/block_forms.h"

#include <mutex>
#include <optional>
#include <string>

#include "editor/block_rows.h"
#include "editor/editing_operations.h"
#include "editor/growth_follow.h"
#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "editor/pattern_editor.h"
#include "editor/song_answers.h"
#include "editor/undo_commands.h"
#include "editor/windows.h"

namespace rux {

namespace {

constexpr LineFlags FIELD_FLAGS{.upperCase = true, .digitsOnly = true};
constexpr int FIELD_LENGTH = 3;
constexpr int SWITCH_CELLS = 7;

// Where a form's texts and fields sit: labels from labelColumn, field characters from
// fieldColumn, the first field on firstRow and one field a row below the other.
struct FormLayout {
  int x1, y1, x2, y2;
  int labelColumn;
  int fieldColumn;
  int tracksRow;  // 0: the form has no track switches
  int switchColumn;
  int firstRow;
};

constexpr FormLayout CLEAR_FORM{29, 22, 51, 29, 32, 41, 24, 41, 25};
constexpr FormLayout COPY_FORM{27, 22, 51, 31, 30, 42, 24, 42, 25};
constexpr FormLayout DELETE_FORM{29, 23, 51, 29, 32, 41, 0, 0, 25};

int rowsOf(const Editor& e, int pattern) { return e.module.patterns[pattern].rows; }

// The "Left:" default: the cursor's row (counted from 1) in the current pattern, else 1.
int leftDefault(const Editor& e, int pattern) {
  return pattern == e.state.currentPattern ? e.state.topRow + e.state.cursorLine : 1;
}

void drawLabels(Editor& e, const FormLayout& form, std::initializer_list<std::string_view> labels) {
  int row = form.firstRow;
  for (std::string_view label : labels) e.screen.putText(row++, form.labelColumn, label);
}

void drawValue(Editor& e, const FormLayout& form, int line, int value) {
  e.screen.putText(form.firstRow + line, form.fieldColumn, std::to_string(value));
}

void openForm(Editor& e, const FormLayout& form, std::initializer_list<std::string_view> labels,
              std::initializer_list<int> values) {
  openWindow(e, form.x1, form.y1, form.x2, form.y2);
  if (form.tracksRow != 0) e.screen.putText(form.tracksRow, form.labelColumn, "Tracks:");
  drawLabels(e, form, labels);
  int line = 0;
  for (int value : values) drawValue(e, form, line++, value);
}

void drawSwitches(Editor& e, const FormLayout& form, const TrackChoice& tracks, int entry) {
  e.screen.keepWindowRowInView(form.tracksRow);
  for (int cell = 0; cell < SWITCH_CELLS; ++cell) {
    bool digit = cell % 2 == 0 && tracks[std::size_t(cell / 2)];
    e.screen.setCell(form.tracksRow, form.switchColumn + cell, digit ? uint8_t('1' + cell / 2) : uint8_t(' '),
                     e.screen.colour(entry));
  }
}

// '1'..'4' switch a track, Enter takes the choice, Esc gives up.
std::optional<TrackChoice> chooseTracks(Editor& e, const FormLayout& form) {
  TrackChoice tracks = ALL_TRACKS;
  PcKey key;
  do {
    drawSwitches(e, form, tracks, COLOUR_WINDOW_CURSOR);
    key = waitKey(e);
    if (key.scan == 0 && key.character >= '1' && key.character <= '4') {
      std::size_t t = std::size_t(key.character - '1');
      tracks[t] = !tracks[t];
    }
  } while (key.scan != 0 || (key.character != KEY_ENTER && key.character != KEY_ESC));
  drawSwitches(e, form, tracks, COLOUR_WINDOW_BACKGROUND);
  bool any = tracks[0] || tracks[1] || tracks[2] || tracks[3];
  if (key.character != KEY_ENTER || !any) return std::nullopt;
  return tracks;
}

// Edits the number field of a form line, starting from its default; the value when the field
// was taken with Enter and lies in low..high.
std::optional<int> askField(Editor& e, const FormLayout& form, int line, int defaultValue, int low, int high) {
  int row = form.firstRow + line;
  std::string text = std::to_string(defaultValue);
  e.screen.putText(row, form.fieldColumn, std::string(FIELD_LENGTH, ' '));
  e.screen.putText(row, form.fieldColumn, text);
  LineResult result = lineEdit(e, row * SCREEN_COLUMNS + form.fieldColumn - 1, FIELD_FLAGS, FIELD_LENGTH, text);
  auto value = decimalValue(result.text);
  if (!result.accepted || !value || int(*value) < low || int(*value) > high) return std::nullopt;
  return int(*value);
}

// A pattern and a range of its rows (counted from 1), as the first three fields ask them.
struct RowRange {
  int pattern, left, right;
};

// Clear's Right is the last row cleared; Copy's and Delete's is the first row left out, so
// that they reach the last row, Right goes one past it, and that is its default: the defaults
// take the whole pattern.
enum class RightEnd : uint8_t { INCLUDED, EXCLUDED };

int rightDefault(const Editor& e, int pattern, RightEnd end) {
  return rowsOf(e, pattern) + (end == RightEnd::EXCLUDED ? 1 : 0);
}

std::optional<RowRange> askRowRange(Editor& e, const FormLayout& form, RightEnd end) {
  auto p = askField(e, form, 0, e.state.currentPattern, 1, PATTERNS - 1);
  if (!p) return std::nullopt;
  int rows = rowsOf(e, *p);
  auto left = askField(e, form, 1, leftDefault(e, *p), 1, rows);
  if (!left) return std::nullopt;
  auto right = askField(e, form, 2, rightDefault(e, *p, end), *left, rightDefault(e, *p, end));
  if (!right) return std::nullopt;
  return RowRange{*p, *left, *right};
}

// After the current pattern became shorter: a cursor beyond its endRow goes back to the top,
// and the view is brought inside the pattern.
void bringCursorInside(Editor& e) {
  hideEditCursor(e);
  if (cursorRow(e.state) > rowsOf(e, e.state.currentPattern)) {
    e.state.topRow = 0;
    e.state.cursorLine = 1;
  }
  fitViewToPattern(e.state, e.module);
  showEditCursor(e);
}

constexpr std::string_view CLEAR_ALL_QUESTION = "Are you sure: ";

}  // namespace

void clearRows(Editor& e) {
  int current = e.state.currentPattern;
  openForm(e, CLEAR_FORM, {"Pattern: ", "Left:    ", "Right:   "},
           {current, leftDefault(e, current), rightDefault(e, current, RightEnd::INCLUDED)});
  auto tracks = chooseTracks(e, CLEAR_FORM);
  std::optional<RowRange> range;
  if (tracks) range = askRowRange(e, CLEAR_FORM, RightEnd::INCLUDED);
  if (range) {
    std::lock_guard lock(e.engine.mutex());
    clearRowRange(e.module, range->pattern, range->left, range->right, *tracks);
  }
  if (range) nameChange(e, "Clear " + rowRangeText(range->left, range->right, range->pattern));
  closeWindow(e);
  e.state.refreshMask |= REFRESH_PATTERN;
}

void copyRows(Editor& e) {
  int current = e.state.currentPattern;
  int left = leftDefault(e, current);
  openForm(e, COPY_FORM, {"Pattern:    ", "Left:       ", "Right:      ", "To pattern: ", "Left:       "},
           {current, left, rightDefault(e, current, RightEnd::EXCLUDED), current, left});
  auto tracks = chooseTracks(e, COPY_FORM);
  std::optional<RowRange> range;
  if (tracks) range = askRowRange(e, COPY_FORM, RightEnd::EXCLUDED);
  std::optional<int> destination, destLeft;
  if (range) destination = askField(e, COPY_FORM, 3, current, 1, PATTERNS - 1);
  // The block may also go to the end row, after the last row: into an empty pattern, at row 1.
  if (destination) destLeft = askField(e, COPY_FORM, 4, leftDefault(e, *destination), 1, rowsOf(e, *destination) + 1);
  if (!destLeft) {
    closeWindow(e);
    return;
  }
  bool copied;
  {
    std::lock_guard lock(e.engine.mutex());
    GrowthFollow growth(e.module, *destination);
    copied = copyRowBlock(e.module, range->pattern, range->left, range->right, *destination, *destLeft, *tracks);
    growth.follow(e.module, e.engine, uint32_t(*destLeft - 1));
  }
  if (!copied) {
    // The message closes the form with it.
    messageAndWait(e, OUT_OF_MEMORY_TEXT);
    return;
  }
  closeWindow(e);
  e.state.refreshMask |= REFRESH_PATTERN | REFRESH_LENGTH | REFRESH_FREE_MEMORY;
  // The block is the rows from Left up to Right, Right left out.
  nameChange(e, "Copy " + rowRangeText(range->left, range->right - 1, range->pattern) + " to " +
                    rowRangeText(*destLeft, *destLeft, *destination));
}

void deleteRowRange(Editor& e) {
  if (e.engine.isPlaying()) {
    messageAndWait(e, DELETE_WHILE_PLAYING_TEXT);
    return;
  }
  int current = e.state.currentPattern;
  openForm(e, DELETE_FORM, {"Pattern: ", "Left:    ", "Right:   "},
           {current, leftDefault(e, current), rightDefault(e, current, RightEnd::EXCLUDED)});
  auto range = askRowRange(e, DELETE_FORM, RightEnd::EXCLUDED);
  if (range) {
    std::lock_guard lock(e.engine.mutex());
    removeRowRange(e.module, range->pattern, range->left, range->right);
  }
  if (range) nameChange(e, "Delete " + rowRangeText(range->left, range->right - 1, range->pattern));
  closeWindow(e);
  if (!range) return;
  bringCursorInside(e);
  e.state.refreshMask |= REFRESH_PATTERN | REFRESH_LENGTH | REFRESH_FREE_MEMORY | REFRESH_ROW_NUMBER;
}

bool clearAll(Editor& e, bool ask) {
  if (ask && prompt(e, LineFlags{.upperCase = true, .yesNo = true}, 1, CLEAR_ALL_QUESTION, "Y") != "Y") return false;
  // The player would go on reading rows and samples that are no longer there.
  if (e.engine.isPlaying()) e.run(Operation::STOP_PLAY);
  {
    std::lock_guard lock(e.engine.mutex());
    e.engine.buildVolumeTables(100);
    makeEmptyModule(e.module);
  }
  e.state.arrangeOn = false;
  editorReset(e);
  return true;
}

}  // namespace rux
