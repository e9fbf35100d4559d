#pragma once
// Whether leaving or replacing the song would lose work, and the question RUX asks before it
// does: "Song changed. Save it first? (Y/N)". Y saves the module (its file prompt; a cancelled
// or failed save keeps the song), N lets it go, Esc keeps it. The song counts as changed when
// it differs from what a file holds: what was last loaded or saved as a module, with a song
// save counting for the song without its sample data, and Load samples for the sample data.
// Clear all starts afresh, as RUX does at start-up. A MOD export does not count: the MOD file
// does not hold RUX's song as it is.
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace rux {

inline constexpr std::string_view SONG_CHANGED_QUESTION = "Song changed. Save it first? (Y/N) ";

// True when the song may go: it has not changed, or the user answered N, or Y and the module
// was saved.
bool songMayGo(Editor& editor);

// After a load or a save: the module as it is now is what the file holds (the part it holds).
void noteFiled(Editor& editor, FiledPart part);
// After a load or a save of the whole module or song: the save prompts offer path (the file
// prompt's answer for directory slot dirSlot) from now on.
void noteFiledName(Editor& editor, const std::string& path, int dirSlot);
// The name a save to dirSlot offers: for the slot the module came from or went to, the path
// it was filed under (without the slot's directory when it lies there); for another slot its
// file name with that slot's extension. Empty before the first load or save.
std::string offeredName(const Editor& editor, int dirSlot);

}  // namespace rux
