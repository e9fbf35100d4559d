#include <gtest/gtest.h>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor_harness.h"
#include "model/cp437.h"

namespace rux {
namespace {

// The highlighted item of an open menu on a screen, or 0.
int highlighted(const Screen& s, int menu) {
  const MenuGeometry& m = menuGeometry(menu);
  // The top frame is on row 1, so item n is on row n + 1. One cell just inside the left frame is
  // enough to tell its colour.
  for (int item = 1; item <= m.items; ++item)
    if (s.attribute(1 + item, m.left + 1) == s.colour(COLOUR_PULLDOWN_HILIGHT)) return item;
  return 0;
}

// The menu whose box is on a screen, or 0.
int openBox(const Screen& s) {
  for (int menu = 1; menu <= MENUS; ++menu) {
    const MenuGeometry& m = menuGeometry(menu);
    // 0xDA and 0xBF are the upper corners of a box in code page 437. Both must stand at this
    // menu's own width and in the menu colour, or other frames on the screen could pass for a box.
    if (s.character(1, m.left) == 0xDA && s.character(1, m.left + m.innerWidth + 1) == 0xBF &&
        s.attribute(1, m.left) == s.colour(COLOUR_PULLDOWN_MENU))
      return menu;
  }
  return 0;
}

TEST(Menus, BoxTextsAndGeometry) {
  EditorHarness h;
  auto screens = h.runSteps({[&] { h.scan(SCAN_F4); },
                             [&] {
                               h.key(KEY_ESC);
                               h.scan(SCAN_F9);
                             },
                             [&] { h.key(KEY_ESC); }});
  ASSERT_EQ(screens.size(), 3u);
  const Screen& file = screens[0];
  // Each item's key stands in a column of its own on the right (the key that starts the item's
  // operation in the key tables), which widens the box.
  EXPECT_EQ(cp437ToUtf8(file.text(1, 1, 26)), "┌────────────────────────┐");
  EXPECT_EQ(cp437ToUtf8(file.text(2, 1, 26)), "│ Load module      Alt-L │");
  EXPECT_EQ(cp437ToUtf8(file.text(7, 1, 26)), "│ Load Amiga's MOD       │");
  EXPECT_EQ(cp437ToUtf8(file.text(8, 1, 26)), "│ Save module      Alt-W │");
  EXPECT_EQ(cp437ToUtf8(file.text(13, 1, 26)), "│ Bosskey          Alt-B │");
  EXPECT_EQ(cp437ToUtf8(file.text(14, 1, 26)), "│ Exit             Alt-X │");
  EXPECT_EQ(cp437ToUtf8(file.text(15, 1, 26)), "└────────────────────────┘");
  EXPECT_EQ(file.attribute(15, 26), file.colour(COLOUR_PULLDOWN_MENU));
  EXPECT_EQ(file.attribute(2, 1), file.colour(COLOUR_PULLDOWN_MENU));
  // The highlight fills the 24 cells between the frame's sides, columns 2 to 25, and leaves the
  // frame at 1 and 26 in the menu colour.
  for (int c = 2; c <= 25; ++c) EXPECT_EQ(file.attribute(2, c), file.colour(COLOUR_PULLDOWN_HILIGHT)) << c;
  EXPECT_NE(file.attribute(2, 26), file.colour(COLOUR_PULLDOWN_HILIGHT));
  // The SetUp box moves left so that its right frame stays in the last column.
  const Screen& setup = screens[1];
  EXPECT_EQ(openBox(setup), MENU_SETUP);
  EXPECT_EQ(cp437ToUtf8(setup.text(3, 57, 23)), "│ Output        Alt-O │");
  EXPECT_EQ(cp437ToUtf8(setup.text(8, 57, 23)), "│ Save config         │");
  EXPECT_EQ(cp437ToUtf8(setup.text(9, 57, 23)), "└─────────────────────┘");
  // Esc leaves the screen as it was.
  EXPECT_EQ(openBox(screens[2]), 0);
  // The row under the first item has its old text back once the box is gone.
  EXPECT_EQ(screens[2].rowText(2), h.row(2));
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

TEST(Menus, ItemMemoryAndWrapping) {
  EditorHarness h;
  h.state.currentMenu = MENU_FILE;
  h.state.currentItem = 13;
  auto screens = h.runSteps({
      [&] { h.scan(SCAN_F5); },  // Play opens on its last item, 10
      [&] {
        h.scan(SCAN_LEFT);
        h.scan(SCAN_LEFT);
      },                            // File, then SetUp
      [&] { h.scan(SCAN_RIGHT); },  // File again
      [&] {
        h.key(KEY_ESC);
        h.scan(SCAN_F6);
      },  // Edit, item 7 remembered (SetUp's last)
      [&] { h.scan(SCAN_HOME); },
      [&] { h.scan(SCAN_UP); },    // wraps to Clear all
      [&] { h.scan(SCAN_DOWN); },  // and back to 1
      [&] { h.scan(SCAN_END); },
      [&] {
        h.key(KEY_ESC);
        h.key(KEY_ESC);
      },  // Esc opens currentMenu again
      [&] { h.key(KEY_ESC); },
  });
  ASSERT_EQ(screens.size(), 10u);
  EXPECT_EQ(openBox(screens[0]), MENU_PLAY);
  EXPECT_EQ(highlighted(screens[0], MENU_PLAY), 10);
  EXPECT_EQ(openBox(screens[1]), MENU_SETUP);
  EXPECT_EQ(highlighted(screens[1], MENU_SETUP), 7);
  EXPECT_EQ(openBox(screens[2]), MENU_FILE);
  EXPECT_EQ(highlighted(screens[2], MENU_FILE), 7);
  EXPECT_EQ(openBox(screens[3]), MENU_EDIT);
  EXPECT_EQ(highlighted(screens[3], MENU_EDIT), 7);
  EXPECT_EQ(highlighted(screens[4], MENU_EDIT), 1);
  EXPECT_EQ(highlighted(screens[5], MENU_EDIT), 23);
  EXPECT_EQ(highlighted(screens[6], MENU_EDIT), 1);
  EXPECT_EQ(highlighted(screens[7], MENU_EDIT), 23);
  EXPECT_EQ(openBox(screens[8]), MENU_EDIT);
  EXPECT_EQ(highlighted(screens[8], MENU_EDIT), 23);
  EXPECT_EQ(openBox(screens[9]), 0);
}

TEST(Menus, ChoosingRunsTheItem) {
  EditorHarness h;
  h.runSteps({[&] {
    h.scan(SCAN_F5);
    // The highlight starts on item 1 here, so four moves down reach item 5.
    h.scan(SCAN_DOWN);
    h.scan(SCAN_DOWN);
    h.scan(SCAN_DOWN);
    h.scan(SCAN_DOWN);
    h.key(KEY_ENTER);  // Toggle trace
  }});
  EXPECT_TRUE(h.state.traceOn);
  EXPECT_EQ(h.text(11, 12, 3), "On ");
  EXPECT_EQ(h.state.currentMenu, MENU_PLAY);
  EXPECT_EQ(h.state.currentItem, 5);
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  h.runSteps({[&] {
    h.scan(SCAN_F4);
    // End goes to the last item, Exit, whatever item is remembered; Play has just left a 5.
    h.scan(SCAN_END);
    h.key(KEY_ENTER);
  }});
  EXPECT_TRUE(h.state.quitRequested);
}

TEST(Menus, Mouse) {
  EditorHarness h;
  auto screens = h.runSteps({
      [&] { h.click(0, 11); },  // between two titles: nothing
      [&] { h.click(0, 8); },   // File
      [&] {
        // File's 13 items end on row 14, so row 15 is the bottom frame, and column 26 is the right
        // one. A click on either must neither choose an item nor close the box.
        h.click(15, 5);
        h.click(10, 26);
      },                        // bottom frame, right frame: nothing
      [&] { h.click(0, 45); },  // Samples, without choosing
      [&] { h.click(0, 29); },  // Edit
      [&] { h.click(0, 70); },  // SetUp
      [&] { h.click(1, 30); },  // top frame row: nothing
      [&] {
        h.click(0, 18);
        // Row 6 is item 5, as the frame takes row 1. The click runs the item at once, without
        // Enter, and closes the box.
        h.click(6, 13);
      },  // Play, item 5: Toggle trace chosen
  });
  ASSERT_EQ(screens.size(), 8u);
  EXPECT_EQ(openBox(screens[0]), 0);
  EXPECT_EQ(openBox(screens[1]), MENU_FILE);
  EXPECT_EQ(openBox(screens[2]), MENU_FILE);
  EXPECT_EQ(highlighted(screens[2], MENU_FILE), 1);
  EXPECT_EQ(openBox(screens[3]), MENU_SAMPLES);
  EXPECT_EQ(openBox(screens[4]), MENU_EDIT);
  EXPECT_EQ(openBox(screens[5]), MENU_SETUP);
  EXPECT_EQ(openBox(screens[6]), MENU_SETUP);
  EXPECT_EQ(openBox(screens[7]), 0);
  EXPECT_TRUE(h.state.traceOn);
  EXPECT_EQ(h.state.currentItem, 5);
}

TEST(Menus, EveryBoxFitsAndShowsTheKeysOfTheTables) {
  for (int menu = 1; menu <= MENUS; ++menu) {
    const MenuGeometry& m = menuGeometry(menu);
    EXPECT_LE(m.left + m.innerWidth + 1, SCREEN_COLUMNS - 1) << menu;
    const std::string box = menuBoxText(menu);
    for (int item = 1; item <= m.items; ++item) {
      const std::vector<std::string> keys = operationKeys(*menuItemOperation(menu, item));
      const std::string line = menuItemTexts(menu)[std::size_t(item - 1)] + (keys.empty() ? "" : keys.front());
      EXPECT_NE(box.find(char(0xB3) + line), std::string::npos) << menu << "/" << item;
    }
  }
  EXPECT_EQ(operationKeys(Operation::PLAY_SONG), std::vector<std::string>{"Alt-P"});
  EXPECT_EQ(operationKeys(Operation::OPEN_CURRENT_MENU), std::vector<std::string>{"F10"});
  EXPECT_EQ(operationKeys(Operation::ESCAPE), std::vector<std::string>{"Esc"});
  EXPECT_EQ(operationKeys(Operation::MARK_DOWN), std::vector<std::string>{"Shift+Down"});
  EXPECT_EQ(operationKeys(Operation::PASTE_BLOCK), std::vector<std::string>{"Ctrl+V"});
  EXPECT_EQ(operationKeys(Operation::CURSOR_LEFT), (std::vector<std::string>{"Left", "Backspace"}));
  EXPECT_EQ(operationKeys(Operation::EXPORT_CONFIG), std::vector<std::string>{"F12"});
  EXPECT_EQ(operationKeys(Operation::SHOW_KEY_HELP), std::vector<std::string>{"Alt-/"});
  EXPECT_TRUE(operationKeys(Operation::SAVE_CONFIG).empty());
  EXPECT_TRUE(operationKeys(Operation::TYPE_CHARACTER).empty());
}

TEST(Menus, MouseZones) {
  struct Case {
    int column, menu;
  } cases[] = {{6, 0},  {7, 1},  {10, 1}, {11, 0}, {18, 2}, {21, 2}, {29, 3}, {32, 3},
               {40, 4}, {46, 4}, {47, 0}, {54, 5}, {60, 5}, {68, 6}, {71, 6}, {72, 0}};
  // A title answers only on its own columns: File takes 7 to 10, while 6 and 11 beside it give 0,
  // no menu.
  for (const Case& c : cases) EXPECT_EQ(menuAtTitle(c.column), c.menu) << c.column;
}

}  // namespace
}  // namespace rux

namespace rux {
namespace {

// A box taller than the screen shows as many items as fit below the menu bar, the chosen one
// among them, with arrows in its frames where more lie beyond: the Edit menu's 23 items on a
// terminal of 24 rows.
TEST(Menus, ABoxTallerThanTheScreenShowsThePartWithTheChosenItem) {
  EditorHarness h(false, 24);
  h.run();
  std::vector<std::string> opened, atTheEnd;
  auto shown = [&](std::vector<std::string>& rows) {
    for (int r = 0; r < 24; ++r) rows.push_back(h.shownRow(r));
  };
  h.runSteps({[&] { h.scan(SCAN_F6); },
              [&] {
                shown(opened);
                h.scan(SCAN_END);
              },
              [&] {
                shown(atTheEnd);
                h.key(KEY_ENTER);
              },
              [] {}});
  EXPECT_EQ(menuView(MENU_EDIT, 1, 24), (MenuView{1, 21}));
  EXPECT_EQ(menuView(MENU_EDIT, 23, 24), (MenuView{3, 21}));
  EXPECT_EQ(menuView(MENU_EDIT, 23, 50), (MenuView{1, 23}));
  ASSERT_EQ(atTheEnd.size(), 24u);
  // Opened: items 1..21 on rows 2..22, the bottom frame on row 23 with its arrow.
  EXPECT_NE(opened[2].find("│ Next pattern "), std::string::npos);
  EXPECT_NE(opened[22].find("│ Block's sample "), std::string::npos);
  EXPECT_NE(opened[23].find("└─↓"), std::string::npos);
  // End: items 3..23, the last over the bottom frame, an arrow in the top frame.
  EXPECT_NE(atTheEnd[1].find("┌─↑"), std::string::npos);
  EXPECT_NE(atTheEnd[2].find("│ Edit notes "), std::string::npos);
  EXPECT_NE(atTheEnd[22].find("│ Interpolate      Ctrl+T │"), std::string::npos);
  EXPECT_NE(atTheEnd[23].find("└──"), std::string::npos);
  // Enter ran it: Interpolate without a block says so.
  EXPECT_EQ(h.text(h.screen.layout().messageRow, MESSAGE_LINE_COLUMN, 19), "No block is marked.");
}

}  // namespace
}  // namespace rux
