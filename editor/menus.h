#pragma once
// The six pulldown menus of the menu bar.
#include <array>
#include <string>

#include "editor/editor.h"

namespace rux {

inline constexpr int MENUS = 6;
inline constexpr int MENU_ALL_ITEMS = 255;
enum MenuNumber : int { MENU_FILE = 1, MENU_PLAY, MENU_EDIT, MENU_SAMPLES, MENU_OPTIONS, MENU_SETUP };

struct MenuGeometry {
  int titleFirst, titleLast;  // the title's columns on row 0 (its mouse zone)
  int left;                   // the box's left column; its top is row 1
  int innerWidth = 0;
  int items = 0;
};

// A box holds its items' texts and, where an item's operation has a key, the key in a column
// to their right ("Play song    Alt-P"); a box that would pass the screen's right edge moves
// left.
const MenuGeometry& menuGeometry(int menu);
// The menu whose title covers a column of row 0, or 0.
int menuAtTitle(int column);
// The items a box shows: all of them where they fit between the menu bar and the screen's last
// row; on a lower screen as many as fit, from first on, the chosen item among them.
struct MenuView {
  int first = 1;
  int count = 0;
  bool operator==(const MenuView&) const = default;
};
MenuView menuView(int menu, int item, int screenRows);
// The text of a box for drawMenuBox: lines ended by the byte 0, the last by the byte 1; with a
// view of some of its items, an arrow in the top frame and one in the bottom frame say that
// more lie above and below.
std::string menuBoxText(int menu, MenuView view = {1, MENU_ALL_ITEMS});
// Writes the box's characters from a byte offset.
void drawMenuBox(Screen& screen, int menu, int offset, MenuView view = {1, MENU_ALL_ITEMS});

// Opens currentMenu and runs it until an item is chosen (its operation then runs) or Esc.
void openMenu(Editor& editor);

}  // namespace rux
