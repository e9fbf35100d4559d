#pragma once
// The pattern-length dialog (Ctrl+L, Edit menu "Pattern length"): the current pattern's number
// of rows, 1..MAX_PATTERN_ROWS. A shorter length drops the rows past it, after a question when
// they hold notes, and is refused while a song plays as every deletion of rows is; a longer one
// adds empty rows before the endRow, when the arena has room for them.
#include <string_view>

#include "editor/editor.h"
#include "model/module.h"

namespace rux {

inline constexpr std::string_view DROP_NOTES_QUESTION = "Drop rows with notes: ";

// Whether a row from index from on (up to the endRow, not included) holds a note.
bool rowsHoldNotes(const Module& module, int pattern, int from);
// Gives a pattern rows rows: the rows past them go, or empty rows come before the endRow.
// False, with nothing changed, when the new rows do not fit the arena with one paragraph to
// spare. The caller holds the engine lock.
bool setPatternRows(Module& module, int pattern, int rows);

void setPatternLength(Editor& editor);

}  // namespace rux
