/*
 * Draws framed windows into the screen's window layer and runs the input line that prompts put in
 * them. A prompt opens its window, draws the offered text, hands over to the line editor and
 * closes the window once Enter or Esc ends the line. The line editor draws nothing before the
 * first key, so its caller must already have drawn the text just as the editor would. The editor's
 * screen state tells whether a layer is already open.
 */
#include "editor/windows.h"

#include "editor/input_wait.h"

#include <string>

namespace rux {

namespace {

constexpr uint8_t FRAME_HORIZONTAL = 0xCD;     // ═
constexpr uint8_t FRAME_VERTICAL = 0xBA;       // ║
constexpr uint8_t CORNER_TOP_LEFT = 0xC9;      // ╔
constexpr uint8_t CORNER_TOP_RIGHT = 0xBB;     // ╗
constexpr uint8_t CORNER_BOTTOM_LEFT = 0xC8;   // ╚
constexpr uint8_t CORNER_BOTTOM_RIGHT = 0xBC;  // ╝

// A line input's cells are counted row × 80 + column; the screen leaves alone what lies
// outside it.
void setCharacterAt(Screen& s, int cell, uint8_t c) {
  if (cell >= 0) s.setCharacter(cell / SCREEN_COLUMNS, cell % SCREEN_COLUMNS, c);
}
void setAttributeAt(Screen& s, int cell, uint8_t a) {
  if (cell >= 0) s.setAttribute(cell / SCREEN_COLUMNS, cell % SCREEN_COLUMNS, a);
}

uint8_t upperCaseLetter(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// The widest message whose window and shadow still fit the 80 columns.
constexpr std::size_t MESSAGE_WIDTH = 73;

// A longer message (a long path in "File ... not found!") keeps its start and its end.
std::string fitMessage(std::string_view text) {
  if (text.size() <= MESSAGE_WIDTH) return std::string(text);
  std::size_t half = (MESSAGE_WIDTH - 3) / 2;
  // Two halves of (73 - 3) / 2 = 35 characters and the three dots make exactly 73.
  return std::string(text.substr(0, half)) + "..." + std::string(text.substr(text.size() - half));
}

bool acceptable(uint8_t c, LineFlags flags) {
  return (flags.allowDot && c == '.') || !flags.digitsOnly || (c >= '0' && c <= '9');
}

constexpr uint8_t MORE_ON_THE_LEFT = 0xAE;  // «

// A line longer than its cells: its end, the cursor in the last cell.
bool scrolled(std::size_t length, int cells) { return int(length) >= cells; }
void showScrolled(Screen& s, int startCell, const std::string& text, int cells) {
  setCharacterAt(s, startCell + 1, MORE_ON_THE_LEFT);
  // Two cells are not text: the mark takes the first and the cursor's blank the last. With 10
  // cells and 12 characters, the last 8 characters show. The text must hold at least cells - 2
  // characters, which holds when scrolled() is true.
  const std::string end = text.substr(text.size() - std::size_t(cells - 2));
  for (std::size_t i = 0; i < end.size(); ++i) setCharacterAt(s, startCell + 2 + int(i), uint8_t(end[i]));
  setCharacterAt(s, startCell + cells, ' ');
}
void showWhole(Screen& s, int startCell, const std::string& text, int cells) {
  for (int i = 0; i < cells; ++i)
    setCharacterAt(s, startCell + 1 + i, i < int(text.size()) ? uint8_t(text[std::size_t(i)]) : uint8_t(' '));
}

}  // namespace

void openWindow(Editor& e, int x1, int y1, int x2, int y2) {
  e.run(Operation::HIDE_EDIT_CURSOR);
  // Only the first window opens a layer; a later one draws into the same layer, over what is
  // there.
  if (e.state.screenState == SCREEN_NORMAL) e.screen.openWindowLayer();
  e.state.screenState = SCREEN_WINDOW;
  Screen& s = e.screen;
  s.placeWindow(y1, y2 + 1);
  uint8_t border = s.colour(COLOUR_WINDOW_BORDER);
  uint8_t inside = s.colour(COLOUR_WINDOW_BACKGROUND);
  for (int x = x1 + 1; x < x2; ++x) {
    s.setCell(y1, x, FRAME_HORIZONTAL, border);
    s.setCell(y2, x, FRAME_HORIZONTAL, border);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    s.setCell(y, x1, FRAME_VERTICAL, border);
    s.setCell(y, x2, FRAME_VERTICAL, border);
    for (int x = x1 + 1; x < x2; ++x) s.setCell(y, x, ' ', inside);
  }
  s.setCell(y1, x1, CORNER_TOP_LEFT, border);
  s.setCell(y1, x2, CORNER_TOP_RIGHT, border);
  s.setCell(y2, x1, CORNER_BOTTOM_LEFT, border);
  s.setCell(y2, x2, CORNER_BOTTOM_RIGHT, border);
  uint8_t shadow = s.colour(COLOUR_WINDOW_SHADOW);
  // Only attributes are written, so the characters under the shadow stay readable.
  for (int x = x1 + 1; x <= x2 + 1; ++x) s.setAttribute(y2 + 1, x, shadow);
  for (int y = y1 + 1; y <= y2; ++y) s.setAttribute(y, x2 + 1, shadow);
}

void closeWindow(Editor& e) {
  if (e.state.screenState == SCREEN_WINDOW) e.screen.closeWindowLayer();
  // Once the state is normal, a second close finds no layer to close, however many windows were
  // opened.
  e.state.screenState = SCREEN_NORMAL;
  e.run(Operation::SHOW_EDIT_CURSOR);
}

void showMessage(Editor& e, std::string_view original) {
  std::string text = fitMessage(original);
  int n = int(text.size());
  // At the full 73 characters the text starts in column 3, the frame spans columns 0 to 78 and the
  // shadow takes column 79, the last one.
  int a = 39 - n / 2;
  openWindow(e, a - 3, MESSAGE_TOP, a + n + 2, MESSAGE_BOTTOM);
  e.screen.putText(MESSAGE_ROW, a, text);
}

void messageAndWait(Editor& e, std::string_view text) {
  showMessage(e, text);
  waitKey(e);
  closeWindow(e);
}

std::string prompt(Editor& e, LineFlags flags, int fieldLength, std::string_view promptText,
                   std::string_view defaultText, int capacity) {
  return promptLine(e, flags, fieldLength, promptText, defaultText, capacity).text;
}

LineResult promptLine(Editor& e, LineFlags flags, int fieldLength, std::string_view promptText,
                      std::string_view defaultText, int capacity) {
  int p = int(promptText.size());
  int w = 39 - (fieldLength + p) / 2;
  openWindow(e, w - 3, MESSAGE_TOP, w + p + fieldLength + 2, MESSAGE_BOTTOM);
  e.screen.putText(MESSAGE_ROW, w, promptText);
  // One cell before the field, as lineEdit counts from there. With a 35-character prompt and a
  // field of 1, w is 21, the field is column 56 and startCell is 25 × 80 + 55 = 2055.
  const int startCell = MESSAGE_ROW * SCREEN_COLUMNS + w + p - 1;
  // The same condition under which lineEdit scrolls; if the two differed, the line would jump at
  // the first edit.
  if (scrolled(defaultText.size(), fieldLength) && capacity > fieldLength)
    showScrolled(e.screen, startCell, std::string(defaultText), fieldLength);
  else
    e.screen.putText(MESSAGE_ROW, w + p, defaultText);
  LineResult result = lineEdit(e, startCell, flags, std::max(capacity, fieldLength), defaultText, fieldLength);
  closeWindow(e);
  return result;
}

LineResult lineEdit(Editor& e, int startCell, LineFlags flags, int maxLength, std::string_view initialText,
                    int fieldCells) {
  Screen& s = e.screen;
  std::string text(initialText);
  const int cells = fieldCells > 0 && fieldCells < maxLength ? fieldCells : 0;
  // The line again after an edit: a field that scrolls shows its cells anew, any other the
  // characters that changed (those beyond the text blank).
  auto show = [&](std::size_t before) {
    if (cells && scrolled(text.size(), cells))
      showScrolled(s, startCell, text, cells);
    else if (cells)
      showWhole(s, startCell, text, cells);
    else
      showWhole(s, startCell, text, int(std::max(before, text.size())));
  };
  bool offered = !text.empty();
  PcKey key;
  do {
    // The cursor stands just after the text. A scrolling line that fills its cells would leave it
    // no room, so scrolling begins at that length, not one character later.
    int cursorCell = startCell + (cells && scrolled(text.size(), cells) ? cells : int(text.size()) + 1);
    setAttributeAt(s, cursorCell, s.colour(COLOUR_WINDOW_CURSOR));
    s.keepWindowRowInView(cursorCell / SCREEN_COLUMNS);
    key = waitKey(e);
    // Redrawing the line writes characters only, so the cursor's colour has to be taken off here
    // before the text changes length.
    setAttributeAt(s, cursorCell, s.colour(COLOUR_WINDOW_BACKGROUND));
    uint8_t c = key.character;
    // These events skip the edit and leave the offered number replaceable; continue still goes
    // through the loop's condition.
    if (key.scan != 0 || c == MOUSE_EVENT || c == TRACE_EVENT) continue;
    const std::size_t before = text.size();
    // A number typed first takes the place of the offered one.
    if (offered && flags.digitsOnly && c >= '0' && c <= '9') text.clear();
    // Any other key ends the offer. With 64 offered, typing 3 gives 3, but Backspace and then 3
    // gives 63.
    offered = false;
    if (c == KEY_BACKSPACE || c == KEY_CTRL_BACKSPACE) {
      if (!text.empty() && !flags.yesNo) text.pop_back();
    } else if (c == KEY_CTRL_X) {
      text.clear();
    } else if (c >= 32) {
      if (flags.yesNo) {
        c = upperCaseLetter(c);
        if (c == 'Y' || c == 'N') {
          // The answer replaces the default on screen too.
          text = std::string(1, char(c));
          // Posing as Enter ends the loop at once and makes the result accepted.
          key = {KEY_ENTER, 0};
        }
      } else if (int(text.size()) < maxLength && acceptable(c, flags)) {
        text += char(flags.upperCase ? upperCaseLetter(c) : c);
      }
    }
    // The length from before the edit lets leftover characters be blanked: 128 replaced by 5
    // rewrites three cells, the last two as spaces.
    show(before);
  } while (key.scan != 0 || (key.character != KEY_ENTER && key.character != KEY_ESC));
  if (key.character == KEY_ESC) {
    const std::size_t before = text.size();
    text.clear();
    show(before);
  }
  // Enter on an emptied line also returns empty text; only the flag tells it from Esc.
  return {text, key.character == KEY_ENTER};
}

}  // namespace rux
