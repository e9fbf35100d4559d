#include "editor/menus.h"

#include <algorithm>
#include <string_view>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/key_help.h"
#include "editor/undo_commands.h"

namespace rux {

namespace {

// The titles' columns and each box's left column; its inner width and its items are its item
// texts' (all of one width), and boxGeometry adds the column of keys.
constexpr std::array<MenuGeometry, MENUS> TITLE_GEOMETRY = {{
    {7, 10, 1},
    {18, 21, 12},
    {29, 32, 21},
    {40, 46, 36},
    {54, 60, 49},
    {68, 71, 62},
}};
// A box's right frame stays in the screen's last column at the farthest.
constexpr int LAST_BOX_COLUMN = SCREEN_COLUMNS - 1;

// The key an item's operation has, for its menu line; empty when only the menu starts it.
std::string itemKey(int menu, int item) {
  auto op = menuItemOperation(menu, item);
  if (!op) return {};
  std::vector<std::string> keys = operationKeys(*op);
  return keys.empty() ? std::string() : keys.front();
}

std::size_t keyColumnWidth(int menu) {
  std::size_t width = 0;
  for (int item = 1; item <= int(menuItemTexts(menu).size()); ++item)
    width = std::max(width, itemKey(menu, item).size());
  return width;
}

std::array<MenuGeometry, MENUS> boxGeometry() {
  std::array<MenuGeometry, MENUS> boxes = TITLE_GEOMETRY;
  for (int m = 0; m < MENUS; ++m) {
    MenuGeometry& g = boxes[std::size_t(m)];
    const auto& texts = menuItemTexts(m + 1);
    g.items = int(texts.size());
    g.innerWidth = int(std::string_view(texts.front()).size());
    if (std::size_t keys = keyColumnWidth(m + 1)) g.innerWidth += int(keys) + 1;
    g.left = std::min(g.left, LAST_BOX_COLUMN - 1 - g.innerWidth);
  }
  return boxes;
}

constexpr char BOX_TOP_LEFT = char(0xDA);      // ┌
constexpr char BOX_TOP_RIGHT = char(0xBF);     // ┐
constexpr char BOX_BOTTOM_LEFT = char(0xC0);   // └
constexpr char BOX_BOTTOM_RIGHT = char(0xD9);  // ┘
constexpr char BOX_HORIZONTAL = char(0xC4);    // ─
constexpr char BOX_VERTICAL = char(0xB3);      // │
constexpr char MORE_ABOVE = char(0x18);        // ↑
constexpr char MORE_BELOW = char(0x19);        // ↓

int boxOffset(const MenuGeometry& m) { return cellOffset(1, m.left); }

// The item number carries over between menus: item 13 of the first becomes item 6 of the second,
// its last.
void clampItem(EditorState& state) {
  state.currentItem = std::clamp(state.currentItem, 1, menuGeometry(state.currentMenu).items);
}

// The open menu's items on the screen as it is now.
MenuView openView(const Editor& e) {
  return menuView(e.state.currentMenu, e.state.currentItem, e.screen.layout().rows);
}

void colourMenuBox(Editor& e) {
  const MenuGeometry& m = menuGeometry(e.state.currentMenu);
  const MenuView view = openView(e);
  e.screen.colourBox(boxOffset(m), m.innerWidth, view.count + 2,
                     cellOffset(1 + e.state.currentItem - view.first + 1, m.left + 1),
                     e.screen.colour(COLOUR_PULLDOWN_MENU), e.screen.colour(COLOUR_PULLDOWN_HILIGHT));
}

// The box on the window layer alone, over the screen as it was when the menu opened.
void paintMenuBox(Editor& e) {
  if (e.screen.windowLayerOpen())
    e.screen.clearWindowLayer();
  else
    e.screen.openWindowLayer();
  drawMenuBox(e.screen, e.state.currentMenu, boxOffset(menuGeometry(e.state.currentMenu)), openView(e));
  colourMenuBox(e);
}

void switchMenu(Editor& e, int menu) {
  e.state.currentMenu = menu;
  clampItem(e.state);
  paintMenuBox(e);
}

enum class MenuOutcome { OPEN, CHOSEN, CLOSED };

// A mouse press in an open menu: a title switches menus; an item's inner cells choose it. The
// wheel does nothing here.
MenuOutcome menuClick(Editor& e) {
  if (e.lastPress.wheel != 0) return MenuOutcome::OPEN;
  int column = e.lastPress.x / 8;
  int row = e.lastPress.y / 8;
  if (row == 0) {
    if (int menu = menuAtTitle(column)) switchMenu(e, menu);
    return MenuOutcome::OPEN;
  }
  const MenuGeometry& m = menuGeometry(e.state.currentMenu);
  const MenuView view = openView(e);
  if (column >= m.left + 1 && column <= m.left + m.innerWidth && row > 1 && row < view.count + 2) {
    e.state.currentItem = view.first + row - 2;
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
    case SCAN_ALT_SLASH:
      // The help window takes the menu's screen away; the box comes back over it.
      showKeyHelp(e, HELP_MENUS);
      s.screenState = SCREEN_MENU;
      paintMenuBox(e);
      return MenuOutcome::OPEN;
    case 0:
      if (key.character == KEY_ENTER) return MenuOutcome::CHOSEN;
      if (key.character == KEY_ESC) return MenuOutcome::CLOSED;
      if (key.character == MOUSE_EVENT) return menuClick(e);
      return MenuOutcome::OPEN;
    default: return MenuOutcome::OPEN;
  }
  // A box that shows some of its items shows the chosen one.
  paintMenuBox(e);
  return MenuOutcome::OPEN;
}

}  // namespace

const MenuGeometry& menuGeometry(int menu) {
  // Built on the first call, then kept. boxGeometry must not call menuGeometry, because
  // re-entering the initialisation of a static is undefined.
  static const std::array<MenuGeometry, MENUS> boxes = boxGeometry();
  return boxes[std::size_t(std::clamp(menu, 1, MENUS) - 1)];
}

int menuAtTitle(int column) {
  // Column 19 gives menu 2; column 12 lies between two titles and gives 0.
  for (int m = 0; m < MENUS; ++m)
    if (column >= TITLE_GEOMETRY[m].titleFirst && column <= TITLE_GEOMETRY[m].titleLast) return m + 1;
  return 0;
}

MenuView menuView(int menu, int item, int screenRows) {
  const int items = menuGeometry(menu).items;
  // The box starts under the menu bar; its frames take two rows.
  const int fit = std::max(1, screenRows - 1 - 2);
  const int count = std::min(items, fit);
  return {std::clamp(item - count + 1, 1, items - count + 1), count};
}

std::string menuBoxText(int menu, MenuView view) {
  const MenuGeometry& m = menuGeometry(menu);
  const auto& items = menuItemTexts(menu);
  const int last = std::min(view.first + view.count - 1, int(items.size()));
  // A frame with an arrow in its second cell where items lie beyond it.
  auto frame = [&](char left, char right, bool more, char arrow) {
    std::string line(std::size_t(m.innerWidth), BOX_HORIZONTAL);
    if (more) line[1] = arrow;
    return left + line + right;
  };
  std::string text = frame(BOX_TOP_LEFT, BOX_TOP_RIGHT, view.first > 1, MORE_ABOVE) + '\0';
  for (int item = view.first; item <= last; ++item) {
    std::string line = items[std::size_t(item - 1)] + itemKey(menu, item);
    line.resize(std::size_t(m.innerWidth), ' ');
    text += BOX_VERTICAL + line + BOX_VERTICAL + '\0';
  }
  text += frame(BOX_BOTTOM_LEFT, BOX_BOTTOM_RIGHT, last < int(items.size()), MORE_BELOW) + '\1';
  return text;
}

void drawMenuBox(Screen& screen, int menu, int offset, MenuView view) {
  screen.drawLines(offset, menuBoxText(menu, view));
}

void openMenu(Editor& e) {
  e.state.screenState = SCREEN_MENU;
  clampItem(e.state);
  paintMenuBox(e);
  MenuOutcome outcome = MenuOutcome::OPEN;
  while (outcome == MenuOutcome::OPEN) outcome = menuKey(e, waitKey(e));
  e.screen.closeWindowLayer();
  e.state.screenState = SCREEN_NORMAL;
  if (outcome == MenuOutcome::CHOSEN)
    if (auto op = menuItemOperation(e.state.currentMenu, e.state.currentItem)) runCommand(e, *op);
}

}  // namespace rux
