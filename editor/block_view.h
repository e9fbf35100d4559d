#pragma once
// The marked block on the screen: its cells in the pattern window, or its positions in the
// order list, in the block colour. The colour is the menus' highlight (ColourTable entry 21,
// "Pulldown hilight"): the screen has no colour of its own for a block, and that entry is
// already what RUX shows a chosen thing in. It changes with the colour dialog, and in the
// shipped colours (yellow on the pattern window's blue) it stands apart from the notes, the
// edit cursor and Trace's bar.
#include <cstdint>
#include <optional>

#include "editor/editor.h"

namespace rux {

inline constexpr int COLOUR_BLOCK = COLOUR_PULLDOWN_HILIGHT;

// Gives the pattern window and the order list their colours again and colours the block, when
// a block is marked or was marked when they were last coloured; then Trace's bar and the edit
// cursor go back on top. Nothing happens while a window or a menu is open.
void paintBlock(Editor& editor);

// The block colour when a screen cell shows part of the block, for the edit cursor to leave
// behind it.
std::optional<uint8_t> blockAttributeAt(const Editor& editor, int row, int column);

}  // namespace rux
