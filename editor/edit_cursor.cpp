/*
 * Routes cursor moves, Tab, Enter and typed characters to the notes, order or names editor by
 * editMode, and works out which screen cell the cursor occupies. The functions change only
 * EditorState and, for typing, the Module; they draw nothing and take no lock. A caller therefore
 * hides the cursor before a call and shows it after, since editCursorCell knows only the present
 * position. Page moves and Enter are built from the single-step moves and so obey the same limits.
 */
#include "editor/edit_cursor.h"

#include "editor/name_editor.h"
#include "editor/order_editor.h"
#include "editor/pattern_editor.h"

namespace rux {

namespace {

// A page is the pattern window's lines in notes mode; in orders mode it is the order list's
// lines but one, which stays in view (16, as on the 80 × 50 screen's pattern window).
int pageSteps(const EditorState& state) { return state.editMode == EDIT_NOTES ? state.patternLines : ORDER_LINES - 1; }

// The tests rely on the columns rising from left to right: note and octave share the first colour,
// the columns up to the sample's low digit the second, and the rest the third.
int noteCellEntry(int column) {
  if (column <= COLUMN_OCTAVE) return COLOUR_NOTE_DATA_1;
  if (column <= COLUMN_SAMPLE_LOW) return COLOUR_NOTE_DATA_2;
  return COLOUR_NOTE_DATA_3;
}

}  // namespace

// Lines count from 1 and columns are turned into screen cells. For names, group 1 at position 1 is
// column 5 + 20 + 1 = 26.
EditCursorCell editCursorCell(const EditorState& s, const ScreenLayout& layout) {
  switch (s.editMode) {
    case EDIT_ORDERS:
      return {layout.topBoxes ? ORDER_LIST_ROW - 1 + s.orderLine : NOT_SHOWN, 64 + s.orderColumn, COLOUR_ORDER_DATA};
    case EDIT_NAMES:
      return {layout.namesShown() ? layout.namesRow(s.nameRow) : NOT_SHOWN, 5 + 20 * s.nameColumn + s.namePos,
              COLOUR_SAMPLE_NAMES};
    // Notes mode. Tracks lie 17 cells apart, so the third track, trackCursor 2, starts 34 cells
    // after the first. A cursor line outside the window gives NOT_SHOWN.
    default:
      return {s.cursorLine >= 1 && s.cursorLine <= layout.patternLines ? layout.patternRow(s.cursorLine) : NOT_SHOWN,
              6 + s.noteColumn + 17 * s.trackCursor, noteCellEntry(s.noteColumn)};
  }
}

void cursorUp(EditorState& state, const Module&) {
  if (state.editMode == EDIT_NOTES) notesCursorUp(state);
  if (state.editMode == EDIT_ORDERS) ordersCursorUp(state);
  if (state.editMode == EDIT_NAMES) namesCursorUp(state);
}

void cursorDown(EditorState& state, const Module& module) {
  if (state.editMode == EDIT_NOTES) notesCursorDown(state, module);
  if (state.editMode == EDIT_ORDERS) ordersCursorDown(state);
  if (state.editMode == EDIT_NAMES) namesCursorDown(state);
}

void cursorLeft(EditorState& state) {
  if (state.editMode == EDIT_NOTES) notesCursorLeft(state);
  if (state.editMode == EDIT_ORDERS) ordersCursorLeft(state);
  if (state.editMode == EDIT_NAMES) namesCursorLeft(state);
}

void cursorRight(EditorState& state) {
  if (state.editMode == EDIT_NOTES) notesCursorRight(state);
  if (state.editMode == EDIT_ORDERS) ordersCursorRight(state);
  if (state.editMode == EDIT_NAMES) namesCursorRight(state);
}

// The step count is fixed before the first move.
void cursorPageUp(EditorState& state, const Module& module) {
  if (state.editMode == EDIT_NAMES) return;
  for (int i = pageSteps(state); i > 0; --i) cursorUp(state, module);
}

void cursorPageDown(EditorState& state, const Module& module) {
  if (state.editMode == EDIT_NAMES) return;
  for (int i = pageSteps(state); i > 0; --i) cursorDown(state, module);
}

void cursorHome(EditorState& state, const Module&) {
  if (state.editMode == EDIT_NOTES) notesCursorFirstRow(state);
  if (state.editMode == EDIT_ORDERS) ordersCursorFirst(state);
}

void cursorEnd(EditorState& state, const Module& module) {
  if (state.editMode == EDIT_NOTES) notesCursorEndRow(state, module);
  if (state.editMode == EDIT_ORDERS) ordersCursorSongEnd(state, module);
}

// The last track or name group wraps to the first. The refresh bit is added with OR, so requests
// already waiting are kept.
void nextField(EditorState& state) {
  if (state.editMode == EDIT_NOTES) state.trackCursor = (state.trackCursor + 1) % int(TRACKS);
  if (state.editMode == EDIT_NAMES) {
    state.nameColumn = (state.nameColumn + 1) % NAME_COLUMNS;
    state.refreshMask |= REFRESH_NOTE_KEYBOARD;
  }
}

// The column goes back before the move down, which then starts from the field's first column.
void carriageReturn(EditorState& state, const Module& module) {
  if (state.editMode == EDIT_NOTES) state.noteColumn = COLUMN_NOTE;
  if (state.editMode == EDIT_ORDERS) state.orderColumn = 1;
  if (state.editMode == EDIT_NAMES) state.namePos = 1;
  cursorDown(state, module);
}

// Only the notes editor can refuse a key; the other modes return an empty text.
std::string_view typeCharacter(Module& module, EditorState& state, uint8_t key, const NoteKeyboard& keyboard) {
  if (state.editMode == EDIT_ORDERS) typeOrderKey(module, state, key);
  if (state.editMode == EDIT_NAMES) typeNameKey(module, state, key);
  if (state.editMode == EDIT_NOTES) return typeNoteKey(module, state, key, keyboard);
  return {};
}

// EDIT_NAMES counts as the highest mode, and both refusals come before the state is written.
bool chooseEditMode(EditorState& state, uint8_t mode) {
  if (mode > EDIT_NAMES || (mode == EDIT_NAMES && state.egaLayout)) return false;
  state.editMode = mode;
  return true;
}

}  // namespace rux
