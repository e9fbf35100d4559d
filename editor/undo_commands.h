#pragma once
// Commands, undo and redo. Every key and menu item the main loop dispatches runs as a
// command: whatever its operation changes in the song (the module, IHertz, Arrange, Link)
// becomes one undo step, with the cursor where the command began. Ctrl+Z undoes the last
// step, Ctrl+Y redoes it; the message line says which ("Undo: Clear rows 1..16 of pattern
// 003"), and a step whose command refuses while a song plays is refused alike.
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace rux {

inline constexpr std::string_view NOTHING_TO_UNDO_TEXT = "Nothing to undo.";
inline constexpr std::string_view NOTHING_TO_REDO_TEXT = "Nothing to redo.";

// Runs a key's or a menu item's operation as a command: the message line goes, a changed
// song is offered to be saved first when the operation replaces it (OperationRules), and
// what the operation changes is recorded as one undo step. A menu item chosen inside the key
// that opened its menu is part of that key's command and gives it its name.
void runCommand(Editor& editor, Operation op);

// The running command's change is called this in "Undo: ..." instead of its menu item.
void nameChange(Editor& editor, std::string name);

// "rows 1..16 of pattern 003" or "row 5 of pattern 003": rows counted from 1, as the forms
// and the "Note:" field show them.
std::string rowRangeText(int first, int last, int pattern);

}  // namespace rux
