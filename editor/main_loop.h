#pragma once
// The editor's main loop: Link, the repaint of refreshMask, the input wait and the dispatch of
// each key, until the user leaves.
#include "editor/editor.h"

namespace rux {

// The editor part of the main procedure: the start values, the 50-line screen, the loop, and
// the way out (playback stopped, the terminal handed back).
void runEditor(Editor& editor);

void enterEditor(Editor& editor);
// Passes of the loop until the quit request.
void mainLoop(Editor& editor);
void leaveEditor(Editor& editor);

// One key of the main loop (an extended key's 0 reads its scan code).
void dispatchKey(Editor& editor, uint8_t key);

// After every load and Clear all: cursors and view to their start, everything repainted, the
// engine's step tables and sample table rebuilt, the sampler to be loaded again.
void editorReset(Editor& editor);

// Trace: moves the pattern window to the played row (1-based) of the played order position.
void followPlayback(Editor& editor, int playPosition, int playRow);
// Link: in the order editor, the pattern window shows the pattern under the order cursor.
void linkPatternView(Editor& editor);

}  // namespace rux
