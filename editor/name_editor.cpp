/*
 * Moves a cursor over the grid of sample names and overwrites the character under it, with row and
 * character position counted from 1 and wrapping at their ends.
 */
#include "editor/name_editor.h"

namespace rux {

namespace {

int wrapUp(int value, int last) { return value == last ? 1 : value + 1; }
int wrapDown(int value, int last) { return value == 1 ? last : value - 1; }

}  // namespace

// Refuses 42..44 (* + ,), 58..63 (: ; < = > ?), control codes and everything above 126.
bool acceptedNameCharacter(uint8_t key) {
  return (key >= 32 && key <= 41) || (key >= 45 && key <= 57) || (key >= 64 && key <= 126);
}

// The slot under the name cursor is the current sample of piano keys, which the status shows.
void namesCursorUp(EditorState& state) {
  state.nameRow = wrapDown(state.nameRow, NAME_ROWS);
  state.refreshMask |= REFRESH_NOTE_KEYBOARD;
}
void namesCursorDown(EditorState& state) {
  state.nameRow = wrapUp(state.nameRow, NAME_ROWS);
  state.refreshMask |= REFRESH_NOTE_KEYBOARD;
}
void namesCursorLeft(EditorState& state) { state.namePos = wrapDown(state.namePos, int(SampleName::size())); }
void namesCursorRight(EditorState& state) { state.namePos = wrapUp(state.namePos, int(SampleName::size())); }

void chooseNameSlot(EditorState& state, int slot) {
  // The second modulo brings negative slots into range: −1 becomes 31, which is column 3, row 8.
  slot = (slot % SAMPLE_SLOTS + SAMPLE_SLOTS) % SAMPLE_SLOTS;
  state.nameColumn = slot / NAME_ROWS;
  state.nameRow = slot % NAME_ROWS + 1;
  state.refreshMask |= REFRESH_NOTE_KEYBOARD;
}

void typeNameKey(Module& module, EditorState& state, uint8_t key) {
  if (!acceptedNameCharacter(key)) return;
  module.samples[nameSlot(state)].name.set(std::size_t(state.namePos - 1), char(key));
  // After the last character the cursor returns to the first of the same name.
  namesCursorRight(state);
  state.refreshMask |= REFRESH_SAMPLE_NAMES;
}

}  // namespace rux
