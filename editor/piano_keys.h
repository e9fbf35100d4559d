#pragma once
// Piano keys in the note column (Alt-K, kept in the configuration): the keys that change their
// octave, edit step and current sample, and the fields the status area shows them in.
#include "editor/editor.h"

namespace rux {

// The fields at the right of the info box (rows 9 to 12, columns 45 to 54), or at the end of a
// compact screen's status line: piano keys, octave, edit step and current sample while piano
// keys are on, blank with RUX's letters.
void paintPianoKeyFields(Editor& editor);

}  // namespace rux
