#include "editor/menus.h"

#include <algorithm>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/undo_commands.h"

namespace rux {

const std::array<MenuGeometry, MENUS> MENU_GEOMETRY = {{
    {7, 10, 1, 18, 13},
    {18, 21, 12, 14, 6},
    {29, 32, 21, 18, 8},
    {40, 46, 36, 14, 5},
    {54, 60, 49, 15, 6},
    {68, 71, 62, 15, 7},
}};

namespace {

constexpr char BOX_TOP_LEFT = char(0xDA);      // ┌
constexpr char BOX_TOP_RIGHT = char(0xBF);     // ┐
constexpr char BOX_BOTTOM_LEFT = char(0xC0);   // └
constexpr char BOX_BOTTOM_RIGHT = char(0xD9);  // ┘
constexpr char BOX_HORIZONTAL = char(0xC4);    // ─
constexpr char BOX_VERTICAL = char(0xB3);      // │

int boxOffset(const MenuGeometry& m) { return cellOffset(1, m.left); }

void clampItem(EditorState& state) {
  state.currentItem = std::clamp(state.currentItem, 1, menuGeometry(state.currentMenu).items);
}

void colourMenuBox(Editor& e) {
  const MenuGeometry& m = menuGeometry(e.state.currentMenu);
  e.screen.colourBox(boxOffset(m), m.innerWidth, m.items + 2, cellOffset(1 + e.state.currentItem, m.left + 1),
                     e.screen.colour(COLOUR_PULLDOWN_MENU), e.screen.colour(COLOUR_PULLDOWN_HILIGHT));
}

void paintMenuBox(Editor& e) {
  e.screen.restoreScreen();
  drawMenuBox(e.screen, e.state.currentMenu, boxOffset(menuGeometry(e.state.currentMenu)));
  colourMenuBox(e);
}

void switchMenu(Editor& e, int menu) {
  e.state.currentMenu = menu;
  clampItem(e.state);
  paintMenuBox(e);
}

enum class MenuOutcome { OPEN, CHOSEN, CLOSED };

// A mouse press in an open menu: a title switches menus; an item's inner cells choose it.
MenuOutcome menuClick(Editor& e) {
  int column = e.lastPress.x / 8;
  int row = e.lastPress.y / 8;
  if (row == 0) {
    if (int menu = menuAtTitle(column)) switchMenu(e, menu);
    return MenuOutcome::OPEN;
  }
  const MenuGeometry& m = menuGeometry(e.state.currentMenu);
  if (column >= m.left + 1 && column <= m.left + m.innerWidth && row > 1 && row < m.items + 2) {
    e.state.currentItem = row - 1;
    return MenuOutcome::CHOSEN;
  }
  return MenuOutcome::OPEN;
}

MenuOutcome menuKey(Editor& e, PcKey key) {
  EditorState& s = e.state;
  int items = menuGeometry(s.currentMenu).items;
  switch (key.scan) {
    case SCAN_LEFT: switchMenu(e, s.currentMenu == 1 ? MENUS : s.currentMenu - 1); break;
    case SCAN_RIGHT: switchMenu(e, s.currentMenu == MENUS ? 1 : s.currentMenu + 1); break;
    case SCAN_UP: s.currentItem = s.currentItem == 1 ? items : s.currentItem - 1; break;
    case SCAN_DOWN: s.currentItem = s.currentItem == items ? 1 : s.currentItem + 1; break;
    case SCAN_HOME: s.currentItem = 1; break;
    case SCAN_END: s.currentItem = items; break;
    case 0:
      if (key.character == KEY_ENTER) return MenuOutcome::CHOSEN;
      if (key.character == KEY_ESC) return MenuOutcome::CLOSED;
      if (key.character == MOUSE_EVENT) return menuClick(e);
      return MenuOutcome::OPEN;
    default: return MenuOutcome::OPEN;
  }
  colourMenuBox(e);
  return MenuOutcome::OPEN;
}

}  // namespace

const MenuGeometry& menuGeometry(int menu) { return MENU_GEOMETRY[std::size_t(std::clamp(menu, 1, MENUS) - 1)]; }

int menuAtTitle(int column) {
  for (int m = 0; m < MENUS; ++m)
    if (column >= MENU_GEOMETRY[m].titleFirst && column <= MENU_GEOMETRY[m].titleLast) return m + 1;
  return 0;
}

std::string menuBoxText(int menu) {
  const MenuGeometry& m = menuGeometry(menu);
  std::string text;
  text += BOX_TOP_LEFT + std::string(std::size_t(m.innerWidth), BOX_HORIZONTAL) + BOX_TOP_RIGHT + '\0';
  for (const char* item : menuItemTexts(menu)) text += BOX_VERTICAL + std::string(item) + BOX_VERTICAL + '\0';
  text += BOX_BOTTOM_LEFT + std::string(std::size_t(m.innerWidth), BOX_HORIZONTAL) + BOX_BOTTOM_RIGHT + '\1';
  return text;
}

void drawMenuBox(Screen& screen, int menu, int offset) { screen.drawLines(offset, menuBoxText(menu)); }

void openMenu(Editor& e) {
  e.state.screenState = SCREEN_MENU;
  e.screen.saveScreen();
  clampItem(e.state);
  paintMenuBox(e);
  MenuOutcome outcome = MenuOutcome::OPEN;
  while (outcome == MenuOutcome::OPEN) outcome = menuKey(e, waitKey(e));
  e.screen.restoreScreen();
  e.state.screenState = SCREEN_NORMAL;
  if (outcome == MenuOutcome::CHOSEN)
    if (auto op = menuItemOperation(e.state.currentMenu, e.state.currentItem)) runCommand(e, *op);
}

}  // namespace rux
