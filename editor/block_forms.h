#pragma once
// The Edit menu's block operations as small forms in a window: a line of track switches and
// number fields edited one after the other. The first field left with Esc, left empty or out
// of range ends the command without a change.
#include "editor/editor.h"

namespace rux {

void clearRows(Editor& editor);
// Also Alt+C.
void copyRows(Editor& editor);
// Refused while playing ("Can't delete while playing!").
void deleteRowRange(Editor& editor);
// Empties the whole module; with ask, only after "Y" to "Are you sure: ". Start-up runs it
// once without asking. True when the module was emptied.
bool clearAll(Editor& editor, bool ask);

}  // namespace rux
