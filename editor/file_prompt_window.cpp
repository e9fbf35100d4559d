#include "editor/file_prompt_window.h"

#include "editor/input_wait.h"
#include "editor/windows.h"
#include "files/dos_path.h"
#include "files/file_prompt.h"

namespace rux {

namespace {

constexpr int FILE_NAME_LENGTH = 60;
constexpr int LIST_COLUMN_STEP = 13;

int listTop(const Editor& e, int lines) { return (e.screen.egaLayout() ? 21 : 24) - lines / 2; }

// Where name k of the list stands.
int nameRow(int top, int k) { return top + 1 + k / DirectoryList::NAMES_PER_LINE; }
int nameColumn(int k) { return LIST_COLUMN_STEP * (k % DirectoryList::NAMES_PER_LINE) + 1; }

void paintNames(Editor& e, const DirectoryList& list, int top) {
  // A Linux name can be longer than DOS's 8.3: it shows cut to its 12 cells; picking it
  // still gives the whole name.
  for (int k = 0; k < list.count(); ++k)
    e.screen.putText(nameRow(top, k), nameColumn(k), list.shownNames()[std::size_t(k)]);
}

void colourSelection(Editor& e, const DirectoryList& list, int top, int role) {
  int k = list.selection();
  e.screen.keepWindowRowInView(nameRow(top, k));
  for (int c = 0; c < int(DirectoryList::NAME_CELLS); ++c)
    e.screen.setAttribute(nameRow(top, k), nameColumn(k) + c, e.screen.colour(role));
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
  std::string answer = prompt(e, LineFlags{.upperCase = true}, FILE_NAME_LENGTH, "Filename: ", offered);
  if (answer.empty()) return runDirectoryList(e, dirSlot);
  return completeFileName(answer, e.config.directory(dirSlot), e.config.extension(dirSlot));
}

std::string runDirectoryList(Editor& e, int dirSlot) {
  std::string directory = e.config.directory(dirSlot);
  DirectoryList list(findFiles(directory, '*' + e.config.extension(dirSlot)), e.screen.egaLayout());
  if (list.empty()) {
    messageAndWait(e, "No files found!");
    return {};
  }
  int top = listTop(e, list.lines());
  openWindow(e, 0, top, 78, top + list.lines() + 1);
  paintNames(e, list, top);
  PcKey key;
  e.windowTakesWheel = true;
  do {
    colourSelection(e, list, top, COLOUR_WINDOW_CURSOR);
    key = waitKey(e);
    colourSelection(e, list, top, COLOUR_WINDOW_BACKGROUND);
  } while (moveSelection(list, key, e.lastPress.wheel));
  e.windowTakesWheel = false;
  closeWindow(e);
  return key.character == KEY_ENTER ? directory + list.selected() : std::string();
}

bool confirmOverwrite(Editor& e, const std::string& path) {
  if (!dosFileExists(path)) return true;
  return prompt(e, LineFlags{.upperCase = true, .yesNo = true}, 1, "Overwrite old file: ", "Y") == "Y";
}

}  // namespace rux
