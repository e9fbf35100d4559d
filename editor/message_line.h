#pragma once
// The message line: the blank row under the pattern window (row 39 of the 80 × 50 and the
// 43-line screens, the last row of a compact one), for a short report that needs no key, such
// as what Ctrl+Z undid. It stays until the next command starts.
#include <string_view>

#include "editor/editor.h"

namespace rux {

inline constexpr int MESSAGE_LINE_COLUMN = 5;
inline constexpr int MESSAGE_LINE_LENGTH = 70;

// Shows the text (cut to the line) at the next repaint.
void showMessageLine(Editor& editor, std::string_view text);
// Takes the message away at the next repaint, when there is one.
void clearMessageLine(Editor& editor);
// Paints the line (REFRESH_MESSAGE_LINE).
void paintMessageLine(Editor& editor);

}  // namespace rux
