#pragma once
// Framed windows over the editor screen: one-line messages, prompts with one input line, and the
// line editor every input field uses. One save buffer: a window opened while another window
// (or a pulldown menu) is open does not save again, and closing it restores the screen from
// before the first.
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace rux {

// Rows of the centred message and prompt windows, and their text row.
inline constexpr int MESSAGE_TOP = 23;
inline constexpr int MESSAGE_BOTTOM = 27;
inline constexpr int MESSAGE_ROW = 25;

// The four flags of a line input.
struct LineFlags {
  bool upperCase = false;
  bool digitsOnly = false;
  bool yesNo = false;
  bool allowDot = false;
};

struct LineResult {
  std::string text;
  bool accepted = false;  // Enter (true) or Esc (false)
};

// Frame corners x1, y1 (left, top) and x2, y2 (right, bottom); the shadow is on column x2 + 1
// and row y2 + 1.
void openWindow(Editor& editor, int x1, int y1, int x2, int y2);
void closeWindow(Editor& editor);
// The centred one-line message window; does not wait.
void showMessage(Editor& editor, std::string_view text);
// showMessage, one key (consumed), closeWindow.
void messageAndWait(Editor& editor, std::string_view text);
// The centred prompt window with one input line of fieldLength cells, which holds up to
// capacity characters (0: fieldLength), scrolling within the line; the edited text, empty
// after Esc.
std::string prompt(Editor& editor, LineFlags flags, int fieldLength, std::string_view promptText,
                   std::string_view defaultText, int capacity = 0);
// The same, with Esc told from Enter.
LineResult promptLine(Editor& editor, LineFlags flags, int fieldLength, std::string_view promptText,
                      std::string_view defaultText, int capacity = 0);
// Edits a line in place: the text's characters occupy the cells after startCell (a cell index,
// row × 80 + column). The initial text is on the screen already. A line of more characters
// than fieldCells (0: maxLength) shows its end, after a '«' in the first cell. In a number's
// line (digitsOnly) a digit typed first replaces the offered number; Enter keeps it.
// Backspace and Ctrl+H (Ctrl+Backspace, as many terminals send Backspace) delete.
LineResult lineEdit(Editor& editor, int startCell, LineFlags flags, int maxLength, std::string_view initialText,
                    int fieldCells = 0);

}  // namespace rux
