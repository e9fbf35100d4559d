#pragma once
// Switching between the editor's 50-line text mode, the 25-line normal mode and back, and the
// text cursor. Every mode switch clears the cell buffer, as setting a BIOS video mode did.
#include "editor/editor.h"

namespace rux {

// 50: the editor's text mode (43 rows in the EGA layout); 25: the normal 25-line text mode.
void setEditorVideo(Editor& editor, int lines);
// Hands the terminal back as the shell or the farewell line expect it.
void setNormalMode(Editor& editor);
void hideCursor(Editor& editor);
void restoreCursor(Editor& editor);
// Whenever the editor takes the screen back (at start, after the scope, the shell, the boss
// screen): the 50-line mode with the text cursor hidden.
void editorScreenSetUp(Editor& editor);
// Before the screen is given away: the text cursor back.
void releaseScreen(Editor& editor);

}  // namespace rux
