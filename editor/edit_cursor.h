#pragma once
// The edit cursor of the three editing modes (notes, orders, sample names): where it sits on
// the screen, and the moves, Tab, Enter and typing routed to the editor of the current mode.
// Everything here changes the editor state (and, for typing, the module); showing the cursor
// on the screen is the caller's, around each of these.
#include <cstdint>
#include <string_view>

#include "editor/pattern_editor.h"
#include "editor/screen.h"
#include "editor/screen_layout.h"
#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

// The screen cell of the edit cursor and the ColourTable entry it has when not highlighted;
// the row is NOT_SHOWN while the layout has the mode's window out of view.
struct EditCursorCell {
  int row = 0;
  int column = 0;
  int normalEntry = 0;
  bool shown() const { return row != NOT_SHOWN; }
};
EditCursorCell editCursorCell(const EditorState& state, const ScreenLayout& layout = {});

void cursorUp(EditorState& state, const Module& module);
void cursorDown(EditorState& state, const Module& module);
void cursorLeft(EditorState& state);
void cursorRight(EditorState& state);
// A page of Up or Down: the pattern window's lines in notes mode, 16 in orders mode; nothing
// in sample-names mode.
void cursorPageUp(EditorState& state, const Module& module);
void cursorPageDown(EditorState& state, const Module& module);
// Home and End: the first row and the endRow (notes), position 1 and the song's end (orders);
// nothing in sample-names mode.
void cursorHome(EditorState& state, const Module& module);
void cursorEnd(EditorState& state, const Module& module);
// Tab: the next track (notes) or the next column group (sample names); the column stays.
void nextField(EditorState& state);
// Enter: back to the first column of the field, then one down.
void carriageReturn(EditorState& state, const Module& module);
// A printable key for the editor of the current mode (notes mode reads it with keyboard).
// Returns the refusal to show, if any.
std::string_view typeCharacter(Module& module, EditorState& state, uint8_t key, const NoteKeyboard& keyboard = {});
// False (nothing changes) for sample-names mode in the 43-line layout, which has no list.
bool chooseEditMode(EditorState& state, uint8_t mode);

}  // namespace rux
