#pragma once
// A mouse press in one of the editing windows puts the edit cursor on what it points at: a
// cell of the pattern window (notes, as F1), a position of the order list (orders, as F2), a
// sample name (names, as F3). A press anywhere else does nothing. The wheel turned over the
// pattern window scrolls it; elsewhere it does nothing, and it never types a key.
#include <optional>

#include "editor/editor.h"
#include "editor/operation_table.h"
#include "editor/screen_layout.h"
#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

// What a press on a screen cell does: the operation that chooses the mode (F1, F2, F3), and
// the cursors afterwards, in that mode.
struct CursorAtPress {
  Operation mode;
  EditCursors cursors;
};
std::optional<CursorAtPress> cursorAtPress(const EditorState& state, const Module& module, int row, int column,
                                           const ScreenLayout& layout = {});

// Moves the edit cursor to the press in Editor::lastPress, switching the mode first.
void moveEditCursorToPress(Editor& editor);
// A drag let go in Editor::lastPress, in the pattern window or the order list where its press
// put the cursor: the block from the cursor to there, both corners in it.
void markDraggedBlock(Editor& editor);
// The rows one step of the wheel scrolls the pattern window.
inline constexpr int WHEEL_ROWS = 3;
// Scrolls the pattern window for the wheel's turn in Editor::lastPress, when it is over it.
void turnWheel(Editor& editor);

}  // namespace rux
