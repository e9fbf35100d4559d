#pragma once
// Marking, the clipboard and the block's operations as editor operations (registered with
// registerBlockOperations): Shift with the cursor keys and Alt-D, Alt-E mark; Ctrl+C, Ctrl+X
// and Ctrl+V copy, cut and paste the pattern's block, or the order list's positions in orders
// mode; the rest work on the pattern's block. Each change is one undo step. A key that has
// nothing to work on says so on the message line and changes nothing.
#include <string_view>

#include "editor/editor.h"

namespace rux {

// The cursor moved without Shift (a key, a click, a note typed): the marked block goes, unless
// Alt-E is awaited, and the screen shows it gone.
void movedWithoutShift(Editor& editor);

inline constexpr std::string_view NO_BLOCK_TEXT = "No block is marked.";
inline constexpr std::string_view EMPTY_CLIPBOARD_TEXT = "The clipboard is empty.";
inline constexpr std::string_view NO_BLOCKS_HERE_TEXT = "Blocks are marked in the pattern and the order list.";
inline constexpr std::string_view NO_NOTES_TEXT = "The block holds no notes.";
inline constexpr std::string_view SHORT_BLOCK_TEXT = "Interpolating needs a block of two rows or more.";
inline constexpr std::string_view NO_INTERPOLATED_FIELDS_TEXT =
    "Interpolating needs the volumes or the effects in the block.";
inline constexpr std::string_view UNLIKE_EFFECTS_TEXT = "Effects stay where the block's ends differ in their letter.";

}  // namespace rux
