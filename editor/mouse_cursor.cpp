/*
 * Turns a screen cell under the mouse into edit cursors and carries out presses, drags and wheel
 * turns on the editor. Three window tests take a cell and return either a complete EditCursors for
 * their own window or nothing; cursorAtPress gives back the first match together with the
 * operation that selects its mode. The functions that act on the Editor change the cursors between
 * HIDE_EDIT_CURSOR and SHOW_EDIT_CURSOR, and leave the redrawing to bits set in refreshMask.
 */
#include "editor/mouse_cursor.h"

#include <algorithm>

#include "editor/block_operations.h"
#include "editor/name_editor.h"
#include "editor/order_editor.h"
#include "editor/pattern_editor.h"
#include "editor/pattern_view.h"
#include "editor/undo_commands.h"

namespace rux {

namespace {

// The order list's pattern number has its first digit in column 65, its name from column 69.
constexpr int ORDER_LAST_COLUMN = 78;
constexpr int ORDER_CURSOR_ORIGIN = 64;  // screen column of order column 0
constexpr int ORDER_LAST_DIGIT = 3;
constexpr int ORDER_LAST_NAME = 14;
// The sample names: eight rows, four columns of 20 cells from column 1; the name itself
// starts in column 6 of its group.
constexpr int NAMES_LAST_COLUMN = 78;
constexpr int NAME_GROUP_WIDTH = 20;
constexpr int NAME_CURSOR_ORIGIN = 5;  // screen column of name position 0 in group 0
constexpr int TRACK_FIELD_WIDTH = 17;

std::optional<EditCursors> patternCursors(const EditorState& state, const Module& module, const ScreenLayout& layout,
                                          int row, int column) {
  const int line = row - layout.patternTop;
  if (line < 1 || line > layout.patternLines) return std::nullopt;
  if (column < PATTERN_INNER_FIRST_COLUMN || column > PATTERN_INNER_LAST_COLUMN) return std::nullopt;
  // Below the end row there is no row to go to.
  if (state.topRow + line - 1 > module.patterns[std::clamp(state.currentPattern, 0, PATTERNS - 1)].rows)
    return std::nullopt;
  // Starting from a copy keeps the fields not set below, topRow among them, when a caller stores
  // the whole struct back.
  EditCursors c = state.cursors();
  c.editMode = EDIT_NOTES;
  c.cursorLine = line;
  c.trackCursor = (column - PATTERN_INNER_FIRST_COLUMN) / TRACK_FIELD_WIDTH;
  c.noteColumn = noteColumnAtFieldCell(column - trackFieldColumn(c.trackCursor));
  return c;
}

std::optional<EditCursors> orderCursors(const EditorState& state, const ScreenLayout& layout, int row, int column) {
  const int line = row - ORDER_LIST_ROW + 1;
  if (!layout.topBoxes || line < 1 || line > ORDER_LINES || column < ORDER_LIST_COLUMN || column > ORDER_LAST_COLUMN)
    return std::nullopt;
  EditCursors c = state.cursors();
  c.editMode = EDIT_ORDERS;
  c.orderLine = line;
  // The position's own number and the blank after the pattern number belong to the digits.
  const int cell = column - ORDER_CURSOR_ORIGIN;
  // Column 64 gives cell 0, raised to 1; column 68 gives cell 4, lowered to 3; column 69 gives
  // cell 5, the first character of the name. Cell 4 must not get through, because the order cursor
  // has no stop there.
  c.orderColumn =
      cell <= ORDER_LAST_DIGIT + 1 ? std::clamp(cell, 1, ORDER_LAST_DIGIT) : std::min(cell, ORDER_LAST_NAME);
  return c;
}

std::optional<EditCursors> nameCursors(const EditorState& state, const ScreenLayout& layout, int row, int column) {
  const int nameRow = row - layout.namesTop;
  const int group = (column - 1) / NAME_GROUP_WIDTH;
  if (!layout.namesShown() || nameRow < 1 || nameRow > NAME_ROWS || column < 1 || column > NAMES_LAST_COLUMN)
    return std::nullopt;
  EditCursors c = state.cursors();
  c.editMode = EDIT_NAMES;
  c.nameRow = nameRow;
  c.nameColumn = group;
  // Column 30 lies in group 29 / 20 = 1 and gives 30 - 5 - 20 = 5, the fifth character. Cells left
  // of the name go to its first character, cells behind it to its last.
  c.namePos = std::clamp(column - NAME_CURSOR_ORIGIN - NAME_GROUP_WIDTH * group, 1, int(SampleName::size()));
  return c;
}

}  // namespace

std::optional<CursorAtPress> cursorAtPress(const EditorState& state, const Module& module, int row, int column,
                                           const ScreenLayout& layout) {
  if (auto c = patternCursors(state, module, layout, row, column)) return CursorAtPress{Operation::EDIT_NOTES, *c};
  if (auto c = orderCursors(state, layout, row, column)) return CursorAtPress{Operation::EDIT_ORDERS, *c};
  if (auto c = nameCursors(state, layout, row, column)) return CursorAtPress{Operation::EDIT_NAMES, *c};
  return std::nullopt;
}

void markDraggedBlock(Editor& e) {
  auto place = cursorAtPress(e.state, e.module, e.lastPress.y / 8, e.lastPress.x / 8);
  // Both corners must lie in the window being edited, since one block cannot span two modes; a
  // drag in the names marks nothing.
  if (!place || place->cursors.editMode != e.state.editMode || e.state.editMode == EDIT_NAMES) return;
  e.run(Operation::HIDE_EDIT_CURSOR);
  // The order matters: markStart gets the state while it still holds the cursors the drag began
  // with, markEnd after those of the release are stored.
  markStart(e.mark, e.state);
  e.state.cursors() = place->cursors;
  markEnd(e.mark, e.state);
  e.run(Operation::SHOW_EDIT_CURSOR);
  e.state.refreshMask |= REFRESH_BLOCK | REFRESH_ROW_NUMBER;
}

void turnWheel(Editor& e) {
  const ScreenLayout& layout = e.screen.layout();
  const int row = e.lastPress.y / 8;
  if (row < layout.patternTop || row > layout.patternBottom()) return;
  EditorState& s = e.state;
  const EditCursors before = s.cursors();
  e.run(Operation::HIDE_EDIT_CURSOR);
  s.scrollView(e.lastPress.wheel * WHEEL_ROWS, e.module.patterns[std::clamp(s.currentPattern, 0, PATTERNS - 1)].rows);
  e.run(Operation::SHOW_EDIT_CURSOR);
  // At either end of the pattern the view may stay where it was, and then the rows need no redraw.
  if (s.topRow != before.topRow) s.refreshMask |= REFRESH_PATTERN;
  s.refreshMask |= REFRESH_ROW_NUMBER;
}

void moveEditCursorToPress(Editor& e) {
  // The position is in units of eight to a cell, so y = 100 is row 12. It is resolved before the
  // mode command runs, against the screen the user pressed on.
  auto place = cursorAtPress(e.state, e.module, e.lastPress.y / 8, e.lastPress.x / 8, e.screen.layout());
  if (!place) return;
  runCommand(e, place->mode);
  if (e.state.editMode != place->cursors.editMode) return;  // the mode cannot be chosen here
  movedWithoutShift(e);
  e.run(Operation::HIDE_EDIT_CURSOR);
  e.state.cursors() = place->cursors;
  e.run(Operation::SHOW_EDIT_CURSOR);
  e.state.refreshMask |= REFRESH_ROW_NUMBER;
}

}  // namespace rux
