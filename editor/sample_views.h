#pragma once
// The two windows of the Samples menu that edit slot settings in place: the memory view
// (Alt-M, Samples/Memory) and the MIDI programs window (Samples/Programs).
#include "editor/editor.h"

namespace rux {

// Runs until Esc; then the changed volumes are applied to the sample data and the engine
// gets the sample table again.
void showMemoryView(Editor& editor);
void showPrograms(Editor& editor);

}  // namespace rux
