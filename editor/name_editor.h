#pragma once
// The sample-name editor (sample-names mode): the cursor moves over the 32 names in four
// columns of eight, and typed characters overwrite a name in place. The name is also the
// file name the slot is loaded and saved under, so characters DOS refuses in file names are
// refused here.
#include <cstdint>

#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

inline constexpr int NAME_ROWS = 8;
inline constexpr int NAME_COLUMNS = 4;

// The slot under the name cursor (nameColumn × 8 + nameRow − 1).
inline int nameSlot(const EditorState& state) { return state.nameColumn * NAME_ROWS + state.nameRow - 1; }

// Space ! " # $ % & ' ( ), - . / and the digits, @ and the letters, [ \ ] ^ _ ` { | } ~.
bool acceptedNameCharacter(uint8_t key);

void namesCursorUp(EditorState& state);
void namesCursorDown(EditorState& state);
void namesCursorLeft(EditorState& state);
void namesCursorRight(EditorState& state);

// Puts the name cursor on a slot (taken round 0..31), at the character it was on.
void chooseNameSlot(EditorState& state, int slot);

// typeCharacter in sample-names mode.
void typeNameKey(Module& module, EditorState& state, uint8_t key);

}  // namespace rux
