/*
 * Carries out the editing keys and menu items on the live editor, and enters them in the operation
 * table through registerEditingOperations. A cursor key first drops the marked block, then moves
 * with the edit cursor hidden so that the highlight leaves its old cell. Typing and row deletion
 * also hold the engine's mutex while they change the module, because the player reads the same
 * rows. Refusals are carried out of the locked part and shown afterwards, so the player is not
 * held up while a message waits.
 */
#include "editor/editing_operations.h"

#include <mutex>

#include "editor/block_forms.h"
#include "editor/block_operations.h"
#include "editor/block_view.h"
#include "editor/edit_cursor.h"
#include "editor/growth_follow.h"
#include "editor/pattern_editor.h"
#include "editor/pattern_length.h"
#include "editor/recording.h"
#include "editor/screen_size.h"
#include "editor/song_options.h"
#include "editor/unsaved_work.h"
#include "editor/windows.h"
#include "engine/play_control.h"

namespace rux {

namespace {

// The cursor's cell gets the attribute that attributeOf(cell) gives.
template <typename Attribute>
void setCursorAttribute(Editor& e, Attribute attributeOf) {
  // Under an open window the highlight is already gone (the first window took it away
  // before saving the screen); a cell here belongs to the window.
  if (e.state.screenState != SCREEN_NORMAL) return;
  // The cell is worked out from the present state. Hiding must therefore come before a change of
  // position and showing after it, or the old cell would stay highlighted.
  EditCursorCell cell = editCursorCell(e.state, e.screen.layout());
  // The row test covers a window that is out of view; the column test keeps the write on the
  // screen's line.
  if (!cell.shown() || cell.column < 0 || cell.column >= SCREEN_COLUMNS) return;
  e.screen.setAttribute(cell.row, cell.column, attributeOf(cell));
}

// Recording has first claim on the key: when recordTypedKey takes it, the block stays marked and
// nothing is typed here.
void typeCharacterKey(Editor& e) {
  if (recordTypedKey(e)) return;
  movedWithoutShift(e);
  std::string_view refusal;
  const NoteKeyboard keyboard = noteKeyboard(e.config, e.state);
  // Asked before typing, while the state still describes the cell the key is meant for.
  const std::optional<PatternCell> heard = cellToHear(e.module, e.state, e.key, keyboard);
  withCursorHidden(e, [&] {
    // The player reads the rows being typed over, and growth moves the patterns above.
    std::lock_guard lock(e.engine.mutex());
    // Made before the key is typed so that rowsBefore() gives the length before any growth; follow
    // then compares against it, still under the lock.
    GrowthFollow growth(e.module, e.state.currentPattern);
    refusal = typeCharacter(e.module, e.state, e.key, keyboard);
    growth.follow(e.module, e.engine, growth.rowsBefore() + 1u);
  });
  // Comes after typing because previewTypedNote reads the note back from the module.
  if (heard) previewTypedNote(e, heard->track, heard->row);
  if (!refusal.empty()) messageAndWait(e, refusal);
}

// Works in notes mode only; in the other modes the key does nothing.
void deleteRowKey(Editor& e) {
  if (e.state.editMode != EDIT_NOTES) return;
  std::string_view refusal;
  withCursorHidden(e, [&] {
    // The lock covers both the playing test and the deletion, so they belong to one locked step.
    std::lock_guard lock(e.engine.mutex());
    refusal = deleteRowAtCursor(e.module, e.state, e.engine.isPlaying());
  });
  if (!refusal.empty()) messageAndWait(e, refusal);
}

// The block goes first, so that hideEditCursor then finds an unmarked cell and gives it its
// ordinary colour. No lock is needed for the moves passed here, as they change the editor state
// and only read the module.
template <typename Move>
void moveWithoutShift(Editor& e, Move move) {
  movedWithoutShift(e);
  withCursorHidden(e, move);
}

void cursorUpKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorUp(e.state, e.module); });
}
void cursorDownKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorDown(e.state, e.module); });
}
void cursorLeftKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorLeft(e.state); });
}
void cursorRightKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorRight(e.state); });
}
void pageUpKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorPageUp(e.state, e.module); });
}
void pageDownKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorPageDown(e.state, e.module); });
}
void homeKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorHome(e.state, e.module); });
}
void endKey(Editor& e) {
  moveWithoutShift(e, [&] { cursorEnd(e.state, e.module); });
}
void nextFieldKey(Editor& e) {
  moveWithoutShift(e, [&] { nextField(e.state); });
}
void carriageReturnKey(Editor& e) {
  moveWithoutShift(e, [&] { carriageReturn(e.state, e.module); });
}
void editNotes(Editor& e) { setEditMode(e, EDIT_NOTES); }
void editOrders(Editor& e) { setEditMode(e, EDIT_ORDERS); }
void editNames(Editor& e) { setEditMode(e, EDIT_NAMES); }
// An empty module loses nothing, as at start-up.
void clearAllAsking(Editor& e) {
  // On false nothing is noted as filed, so the record of the last load or save stays as it was.
  if (clearAll(e, true)) noteFiled(e, FiledPart::MODULE);
}

}  // namespace

void showEditCursor(Editor& e) {
  setCursorAttribute(e, [&](const EditCursorCell&) { return e.screen.colour(COLOUR_EDIT_CURSOR); });
}

// A cell of the marked block keeps the block's colour.
void hideEditCursor(Editor& e) {
  setCursorAttribute(e, [&](const EditCursorCell& cell) {
    // Without the block's colour here, moving the cursor across a block would leave a gap in its
    // highlight.
    return blockAttributeAt(e, cell.row, cell.column).value_or(e.screen.colour(cell.normalEntry));
  });
}

// Plays the note at a pattern cell, but only while the song is not playing and a play control
// exists. Track and row count from 0.
void previewTypedNote(Editor& e, int track, int row) {
  if (!e.play || e.engine.isPlaying() || track < 0 || track > 3 || row < 0) return;
  const int pattern = e.state.currentPattern;
  // The pattern's rows value is its last row index: with 63, rows 0 to 63 pass and 64 is refused.
  if (row > e.module.patterns[pattern].rows) return;
  const NoteEvent event = e.module.event(pattern, uint32_t(row), track);
  // A cell without a note stays silent. previewNote counts tracks from 1, so track 0 is passed as
  // 1.
  if (isNoteByte(event.note())) e.play->previewNote(track + 1, event, PlayControl::Clock::now());
}

// Names mode is refused before the cursor is touched when the screen has no room for the list.
// Otherwise the highlight leaves the old mode's cell and returns at the new mode's.
void setEditMode(Editor& e, uint8_t mode) {
  if (mode == EDIT_NAMES && e.screen.egaLayout()) return;
  withCursorHidden(e, [&] { chooseEditMode(e.state, mode); });
}

// Ties each operation to its handler; the optional third argument carries conditions for running
// it, such as the refusal text while playing.
void registerEditingOperations(OperationTable& table) {
  table.define(Operation::TYPE_CHARACTER, typeCharacterKey);
  table.define(Operation::DELETE_ROW_AT_CURSOR, deleteRowKey, {.playingRefusal = DELETE_WHILE_PLAYING_TEXT});
  table.define(Operation::CARRIAGE_RETURN, carriageReturnKey);
  table.define(Operation::NEXT_FIELD, nextFieldKey);
  table.define(Operation::CURSOR_UP, cursorUpKey);
  table.define(Operation::CURSOR_DOWN, cursorDownKey);
  table.define(Operation::CURSOR_LEFT, cursorLeftKey);
  table.define(Operation::CURSOR_RIGHT, cursorRightKey);
  table.define(Operation::CURSOR_PAGE_UP, pageUpKey);
  table.define(Operation::CURSOR_PAGE_DOWN, pageDownKey);
  table.define(Operation::CURSOR_HOME, homeKey);
  table.define(Operation::CURSOR_END, endKey);
  table.define(Operation::EDIT_NOTES, editNotes);
  table.define(Operation::EDIT_ORDERS, editOrders);
  table.define(Operation::EDIT_NAMES, editNames);
  // Showing the cursor is an operation as well, so paintBlock can start it through Editor::run
  // after recolouring.
  table.define(Operation::SHOW_EDIT_CURSOR, showEditCursor);
  table.define(Operation::HIDE_EDIT_CURSOR, hideEditCursor);
  table.define(Operation::CLEAR_ROWS, clearRows);
  table.define(Operation::COPY_ROWS, copyRows);
  table.define(Operation::DELETE_ROW_RANGE, deleteRowRange, {.playingRefusal = DELETE_WHILE_PLAYING_TEXT});
  table.define(Operation::CLEAR_ALL, clearAllAsking, {.stopsPlay = true, .replacesSong = true});
  table.define(Operation::SET_PATTERN_LENGTH, setPatternLength);
  table.define(Operation::NEXT_PATTERN, nextPattern);
  table.define(Operation::PREVIOUS_PATTERN, previousPattern);
  table.define(Operation::TOGGLE_ARRANGE, toggleArrange);
  table.define(Operation::TOGGLE_LINK, toggleLink);
  table.define(Operation::SET_TEMPO, setTempo);
  table.define(Operation::SET_VOLUME, setVolume);
  table.define(Operation::SET_SONG_NAME, setSongName);
  table.define(Operation::SET_SIGNATURE, setSignature);
}

}  // namespace rux
