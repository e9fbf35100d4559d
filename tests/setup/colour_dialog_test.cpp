#include <gtest/gtest.h>

#include "setup_session.h"

namespace rux {
namespace {

// The first cell the template paints in a colour role.
std::pair<int, int> cellOfRole(const Screen& screen, int role) {
  for (int cell = 0; cell < VGA_CELLS; ++cell)
    if (screen.screenTemplate().colourLetter(cell) == char('A' + role)) return {cell / 80, cell % 80};
  return {-1, -1};
}

TEST(ColourDialog, EnterKeepsTheChosenColoursAndRepaints) {
  SetupSession s;
  s.menuItem(SCAN_F9, 6);
  s.scan(SCAN_RIGHT);  // Background 0x1F → 0x10
  s.scan(SCAN_DOWN);   // → 0x20
  s.key(' ');          // store, on to Pulldown lines (0x4E)
  s.scan(SCAN_LEFT);   // → 0x4D
  s.key(KEY_TAB);      // store, back to Background
  s.key(KEY_TAB);      // wraps to Window border (0x3F)
  s.scan(SCAN_UP);     // → 0x2F
  s.key(KEY_ENTER);
  s.run();
  EXPECT_EQ(s.config.colour(0), 0x20);
  EXPECT_EQ(s.config.colour(1), 0x4D);
  EXPECT_EQ(s.config.colour(23), 0x2F);
  EXPECT_EQ(s.config.colour(2), ConfigBlock::shipped().colour(2));
  EXPECT_EQ(s.screen.colour(0), 0x20);
  auto [row, column] = cellOfRole(s.screen, 0);
  ASSERT_GE(row, 0);
  EXPECT_EQ(s.finalAttribute(row, column), 0x20);
}

TEST(ColourDialog, EscDropsTheChangesButRepaints) {
  SetupSession s;
  s.menuItem(SCAN_F9, 6);
  s.scan(SCAN_RIGHT);
  s.key(' ');
  s.scan(SCAN_UP);
  s.key(KEY_ESC);
  s.run();
  EXPECT_EQ(s.config, ConfigBlock::shipped());
  EXPECT_EQ(s.screen.colour(0), 0x1F);
  // Nothing of the dialog is left on the screen, which is painted anew.
  EXPECT_EQ(s.finalRow(18).find("0123456789ABCDEF"), std::string::npos);
  auto [row, column] = cellOfRole(s.screen, 0);
  EXPECT_EQ(s.finalAttribute(row, column), 0x1F);
  EXPECT_EQ(s.state.screenState, SCREEN_NORMAL);
}

TEST(ColourDialog, ShowsTheGridTheNamesAndTheMarks) {
  SetupSession s;
  s.menuItem(SCAN_F9, 6);
  s.key(' ');          // Pulldown lines, 0x4E
  s.scan(SCAN_RIGHT);  // 0x4F
  s.run();
  EXPECT_EQ(s.finalRow(18).substr(40, 16), "0123456789ABCDEF");
  EXPECT_EQ(s.finalRow(15).substr(43, 9), "Color: 4F");
  EXPECT_EQ(s.finalRow(12).substr(13, 12), "  Background");
  EXPECT_EQ(s.finalRow(13).substr(13, 16), "\x1a Pulldown lines");
  EXPECT_EQ(s.finalRow(35).substr(15, 13), "Window border");
  EXPECT_EQ(s.finalRow(24).substr(38, 1), "4");
  EXPECT_EQ(uint8_t(s.finalRow(24)[40 + 0xE]), 254);
  EXPECT_EQ(s.finalRow(24)[40 + 0xF], '*');
  EXPECT_EQ(s.finalAttribute(24, 40 + 0xF), 0x4F);
  EXPECT_EQ(s.finalAttribute(35, 55), 0xFF);
}

}  // namespace
}  // namespace rux
