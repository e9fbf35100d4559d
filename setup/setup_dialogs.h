#pragma once
// The SetUp menu's dialogs for directories, the output device, the Sound Blaster's address
// and the two rates. Each edits the in-memory configuration block and takes effect at once.
#include "editor/editor.h"

namespace rux {

void directoriesDialog(Editor& editor);
void outputDialog(Editor& editor);
void sbAddressDialog(Editor& editor);
void pHertzDialog(Editor& editor);
void iHertzDialog(Editor& editor);

}  // namespace rux
