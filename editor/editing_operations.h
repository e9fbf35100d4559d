#pragma once
// The editors' keys as editor operations: the edit cursor on the screen, the moves, typing,
// the row-delete key and the choice of the editing mode. Registered in the operation table
// with the block operations and the song options (registerEditingOperations).
#include <cstdint>

#include "editor/editor.h"
#include "editor/screen_size.h"

namespace rux {

// The edit cursor of the current mode: highlighted, or back in its cell's own colour.
void showEditCursor(Editor& editor);
void hideEditCursor(Editor& editor);
// Every cursor operation takes the highlight away first and puts it back at the end, where a
// compact screen shows it.
template <typename Change>
void withCursorHidden(Editor& editor, Change change) {
  hideEditCursor(editor);
  change();
  keepEditCursorInView(editor);
  showEditCursor(editor);
}
// F1, F2, F3: hides the cursor, changes the mode, shows the cursor. Sample-names mode is
// refused in the 43-line layout.
void setEditMode(Editor& editor, uint8_t mode);

// The hook every way of typing a note calls once the note is in its cell: while no song
// plays, the note in the cell (track 0..3, row of the current pattern) is heard once on its
// track, with the cell's sample and volume (PlayControl::previewNote). Cells without a note
// are not heard.
void previewTypedNote(Editor& editor, int track, int row);

}  // namespace rux
