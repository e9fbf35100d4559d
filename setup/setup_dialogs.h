#pragma once
// The SetUp menu's dialogs for directories, the output device, the Sound Blaster's address
// and the two rates. Each edits the in-memory configuration block and takes effect at once.
#include <string_view>

#include "editor/editor.h"

namespace rux {

// The samples are converted to the new rate in the arena the player reads.
inline constexpr std::string_view IHERTZ_WHILE_PLAYING_TEXT = "Can't change IHertz while playing!";

void directoriesDialog(Editor& editor);
void outputDialog(Editor& editor);
void sbAddressDialog(Editor& editor);
void pHertzDialog(Editor& editor);
void iHertzDialog(Editor& editor);

}  // namespace rux
