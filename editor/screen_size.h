#pragma once
// The editor screen follows the terminal: it is laid out for the terminal's rows whenever the
// editor takes the screen and as soon as the terminal's window changes size (the input wait
// looks), keeping the cursor on its row and track, an open window or menu over it, and the
// music. On a compact screen the lower part shows what Alt-Z chose, and a key that works on
// the edit cursor brings the part that shows it (F2 the order list, F3 the sample names).
#include <string_view>

#include "editor/editor.h"
#include "editor/screen_layout.h"

namespace rux {

// Lays the screen out for the display's rows when that gives another layout; true if it did.
void followDisplaySize(Editor& editor);
// The lower part of a compact screen (taller screens show every part).
void showLowerPart(Editor& editor, LowerPart part);
// A compact screen that has the edit cursor's part out of view shows it.
void keepEditCursorInView(Editor& editor);
// A switch of the info or track box was turned (Trace, Arrange, Link, a track): while the
// boxes are out of view the message line says how it stands now ("Trace: On").
void noteSwitchOutOfView(Editor& editor, std::string_view name, bool on);

}  // namespace rux
