#include "editor/file_prompt_window.h"

#include "editor/input_wait.h"
#include "editor/windows.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/file_prompt.h"

namespace rux {

namespace {

// Twelve cells of name and one of space.
constexpr int LIST_COLUMN_STEP = 13;

constexpr int LIST_RIGHT = 78;
constexpr uint8_t MORE_ABOVE = 0x1E;  // ▲
constexpr uint8_t MORE_BELOW = 0x1F;  // ▼
constexpr uint8_t FRAME_HORIZONTAL = 0xCD;

// Centres the list on row 21 or 24: ten lines in the taller layout start at 24 - 5 = 19.
int listTop(const Editor& e, int lines) { return (e.screen.egaLayout() ? 21 : 24) - lines / 2; }

// Where name k of the list stands while the window shows its lines from the list's top line.
int nameRow(int top, const DirectoryList& list, int k) {
  return top + 1 + k / DirectoryList::NAMES_PER_LINE - list.topLine();
}
int nameColumn(int k) { return LIST_COLUMN_STEP * (k % DirectoryList::NAMES_PER_LINE) + 1; }

// The names of the lines in view; the frame's right end marks lines above and below them.
void paintNames(Editor& e, const DirectoryList& list, int top) {
  const int first = list.topLine() * DirectoryList::NAMES_PER_LINE;
  const int last = std::min(list.count(), first + list.shownLines() * DirectoryList::NAMES_PER_LINE);
  // A Linux name can be longer than DOS's 8.3: it shows cut to its 12 cells; picking it
  // still gives the whole name.
  for (int k = first; k < first + list.shownLines() * DirectoryList::NAMES_PER_LINE; ++k)
    e.screen.putText(nameRow(top, list, k), nameColumn(k),
                     k < last ? list.shownNames()[std::size_t(k)] : std::string(DirectoryList::NAME_CELLS, ' '));
  if (list.lines() <= list.shownLines()) return;
  const int bottom = top + list.shownLines() + 1;
  e.screen.setCharacter(top, LIST_RIGHT - 1, list.topLine() > 0 ? MORE_ABOVE : FRAME_HORIZONTAL);
  e.screen.setCharacter(bottom, LIST_RIGHT - 1,
                        list.topLine() + list.shownLines() < list.lines() ? MORE_BELOW : FRAME_HORIZONTAL);
}

void colourSelection(Editor& e, const DirectoryList& list, int top, int role) {
  int k = list.selection();
  e.screen.keepWindowRowInView(nameRow(top, list, k));
  for (int c = 0; c < int(DirectoryList::NAME_CELLS); ++c)
    e.screen.setAttribute(nameRow(top, list, k), nameColumn(k) + c, e.screen.colour(role));
}

// Moves the selection for one key or turn of the wheel (a line of names a step); false when the
// key ends the list (Enter or Esc).
bool moveSelection(DirectoryList& list, PcKey key, int wheel) {
  if (key.character == 0) {
    switch (key.scan) {
      case SCAN_UP: list.up(); break;
      case SCAN_DOWN: list.down(); break;
      case SCAN_LEFT: list.left(); break;
      case SCAN_RIGHT: list.right(); break;
      case SCAN_HOME: list.home(); break;
      case SCAN_END: list.end(); break;
      default: break;
    }
    return true;
  }
  if (key.character == KEY_ENTER || key.character == KEY_ESC) return false;
  if (key.character == MOUSE_EVENT) {
    if (wheel < 0) list.up();
    if (wheel > 0) list.down();
    return true;
  }
  if (isListJumpKey(key.character)) list.selectFirstStartingWith(char(key.character));
  return true;
}

}  // namespace

std::string askFileName(Editor& e, int dirSlot, std::string_view offered) {
  const LineResult answer =
      promptLine(e, LineFlags{.upperCase = true}, FILE_NAME_CELLS, "Filename: ", offered, FILE_NAME_CAPACITY);
  if (!answer.accepted) return {};
  if (answer.text.empty()) return runDirectoryList(e, dirSlot);
  return completeFileName(answer.text, e.config.directory(dirSlot), e.config.extension(dirSlot));
}

std::string runDirectoryList(Editor& e, int dirSlot) {
  std::string directory = e.config.directory(dirSlot);
  DirectoryList list(findFiles(directory, '*' + e.config.extension(dirSlot)), e.screen.egaLayout());
  if (list.empty()) {
    messageAndWait(e, "No files found!");
    return {};
  }
  int top = listTop(e, list.shownLines());
  openWindow(e, 0, top, LIST_RIGHT, top + list.shownLines() + 1);
  paintNames(e, list, top);
  PcKey key;
  e.windowTakesWheel = true;
  for (;;) {
    colourSelection(e, list, top, COLOUR_WINDOW_CURSOR);
    key = waitKey(e);
    colourSelection(e, list, top, COLOUR_WINDOW_BACKGROUND);
    const int shownFrom = list.topLine();
    if (!moveSelection(list, key, e.lastPress.wheel)) break;
    if (list.topLine() != shownFrom) paintNames(e, list, top);
  }
  e.windowTakesWheel = false;
  closeWindow(e);
  return key.character == KEY_ENTER ? directory + list.selected() : std::string();
}

bool confirmOverwrite(Editor& e, const std::string& path) {
  if (!dosFileExists(path)) return true;
  constexpr LineFlags YES_NO{.upperCase = true, .yesNo = true};
  // A file kept read-only is replaced only on a Y typed for it.
  if (isReadOnlyFile(resolveDosPath(path))) return prompt(e, YES_NO, 1, "Overwrite read-only file: ", "N") == "Y";
  return prompt(e, YES_NO, 1, "Overwrite old file: ", "Y") == "Y";
}

}  // namespace rux
