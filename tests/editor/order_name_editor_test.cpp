// Typing and moving in orders mode and sample-names mode.
#include <gtest/gtest.h>

#include <memory>

#include "editor/edit_cursor.h"
#include "editor/name_editor.h"
#include "editor/order_editor.h"

namespace rux {
namespace {

struct OrderFixture : ::testing::Test {
  // The second argument is where the arena ends: 289 paragraphs go to the empty module and 8 stay
  // free.
  std::unique_ptr<Module> module = std::make_unique<Module>(Paragraph(1), Paragraph(1 + 289 + 8));
  EditorState state;
  OrderFixture() { state.editMode = EDIT_ORDERS; }
  uint8_t order() const { return module->orderList[orderPosition(state)]; }
};

struct OrderDigitCase {
  uint8_t before;
  int column;
  char key;
  uint8_t after;
  int columnAfter;
};

class OrderDigits : public OrderFixture, public ::testing::WithParamInterface<OrderDigitCase> {};

// The digit replaces one decimal place of the current number, and the result is checked as a
// whole. A refused key must leave both the number and the column as they were.
TEST_P(OrderDigits, ReplaceOneDigitOrAreRefused) {
  const OrderDigitCase& c = GetParam();
  module->orderList[1] = c.before;
  state.orderColumn = c.column;
  typeCharacter(*module, state, uint8_t(c.key));
  EXPECT_EQ(order(), c.after);
  EXPECT_EQ(state.orderColumn, c.columnAfter);
}

// An accepted digit moves the cursor on even when the number stays the same: 0 typed over the last
// digit of 000 goes to column 5. From column 3 the next stop is 5, the first cell of the name, as
// column 4 is the gap.
INSTANTIATE_TEST_SUITE_P(Table, OrderDigits,
                         ::testing::Values(OrderDigitCase{50, 1, '2', 250, 2},   // 050 → 250
                                           OrderDigitCase{60, 1, '2', 60, 1},    // 260 refused
                                           OrderDigitCase{255, 3, '6', 255, 3},  // 256 refused
                                           OrderDigitCase{255, 3, '4', 254, 5},  // then to the name
                                           OrderDigitCase{1, 1, '3', 1, 1},      // 3..9 ignored in column 1
                                           OrderDigitCase{1, 1, '9', 1, 1}, OrderDigitCase{1, 2, '9', 91, 3},
                                           OrderDigitCase{1, 2, 'a', 1, 2}, OrderDigitCase{0, 3, '0', 0, 5}));

// A position shows the name of the pattern it holds, so typing there renames that pattern wherever
// it is listed. Columns 5 to 14 are the name's ten cells: the x typed in column 14 lands in the
// tenth, and the cursor wraps to column 1.
TEST_F(OrderFixture, NamesArePatternNamesAndEndPositionsRenamePatternZero) {
  state.orderLine = 2;  // position 2 holds 0 in a new module
  state.orderColumn = 5;
  for (char k : std::string_view("Fin*")) typeCharacter(*module, state, uint8_t(k));
  EXPECT_EQ(module->patterns[0].name.str(), "Fin*      ");
  EXPECT_EQ(state.orderColumn, 9);
  EXPECT_TRUE(state.refreshMask & REFRESH_ORDERS);
  state.orderLine = 1;
  state.orderColumn = 14;
  typeCharacter(*module, state, 'x');
  EXPECT_EQ(module->patterns[1].name.str(), "         x");
  EXPECT_EQ(state.orderColumn, 1);
}

TEST_F(OrderFixture, MovesStopAtPositionsOneAnd255) {
  cursorUp(state, *module);
  EXPECT_EQ(state.orderLine, 1);
  EXPECT_EQ(state.orderTop, 1);
  for (int i = 0; i < 300; ++i) cursorDown(state, *module);
  EXPECT_EQ(state.orderTop, 239);
  EXPECT_EQ(state.orderLine, 17);
  EXPECT_EQ(orderPosition(state), 255);
  cursorPageUp(state, *module);
  EXPECT_EQ(state.orderLine, 1);
  EXPECT_EQ(state.orderTop, 239);
  cursorUp(state, *module);
  EXPECT_EQ(state.orderTop, 238);
}

TEST_F(OrderFixture, LeftAndRightSkipTheGap) {
  const int expected[] = {2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 1};
  for (int column : expected) {
    cursorRight(state);
    EXPECT_EQ(state.orderColumn, column);
  }
  cursorLeft(state);
  EXPECT_EQ(state.orderColumn, 14);
  state.orderColumn = 5;
  cursorLeft(state);
  EXPECT_EQ(state.orderColumn, 3);
}

TEST_F(OrderFixture, TabDoesNothingAndEnterGoesDown) {
  state.orderColumn = 7;
  nextField(state);
  EXPECT_EQ(state.orderColumn, 7);
  carriageReturn(state, *module);
  EXPECT_EQ(state.orderColumn, 1);
  EXPECT_EQ(state.orderLine, 2);
}

// The base constructor runs first and sets orders mode, which this one then replaces.
struct NameFixture : OrderFixture {
  NameFixture() { state.editMode = EDIT_NAMES; }
};

TEST_F(NameFixture, TwelveCharactersComeBackToTheFirst) {
  state.nameColumn = 1;
  // Each group holds eight slots, so group 1, row 3 is slot 1 * 8 + 3 - 1 = 10.
  state.nameRow = 3;  // slot 10
  for (char k : std::string_view("kick-01.smpx")) typeCharacter(*module, state, uint8_t(k));
  EXPECT_EQ(module->samples[10].name.str(), "kick-01.smpx");
  EXPECT_EQ(state.namePos, 1);
  EXPECT_EQ(state.nameRow, 3);
  EXPECT_TRUE(state.refreshMask & REFRESH_SAMPLE_NAMES);
}

TEST_F(NameFixture, OnlyFileNameCharactersAreAccepted) {
  for (int k = 0; k < 256; ++k) {
    // The range tests come first, so the search sees just codes 32 to 126, where the cast to char
    // can't change the value.
    bool refused = k < 32 || k >= 127 || std::string_view("*+,:;=?<>").find(char(k)) != std::string_view::npos;
    EXPECT_EQ(acceptedNameCharacter(uint8_t(k)), !refused) << k;
  }
  // A refused character neither writes nor moves, so the dot that follows still lands in the first
  // cell.
  for (char k : std::string_view("*?:")) typeCharacter(*module, state, uint8_t(k));
  EXPECT_TRUE(module->samples[0].name.blank());
  EXPECT_EQ(state.namePos, 1);
  typeCharacter(*module, state, '.');
  EXPECT_EQ(module->samples[0].name.at(0), '.');
}

// Unlike the order list, this grid wraps in every direction: rows 1 to 8, name cells 1 to 12, and
// groups 0 to 3 with Tab. Page down leaves the row alone.
TEST_F(NameFixture, MovesWrapAndTabChangesTheColumnGroup) {
  cursorUp(state, *module);
  EXPECT_EQ(state.nameRow, 8);
  cursorDown(state, *module);
  EXPECT_EQ(state.nameRow, 1);
  cursorLeft(state);
  EXPECT_EQ(state.namePos, 12);
  cursorRight(state);
  EXPECT_EQ(state.namePos, 1);
  state.nameColumn = 3;
  nextField(state);
  EXPECT_EQ(state.nameColumn, 0);
  cursorPageDown(state, *module);
  EXPECT_EQ(state.nameRow, 1);
  state.namePos = 6;
  carriageReturn(state, *module);
  EXPECT_EQ(state.namePos, 1);
  EXPECT_EQ(state.nameRow, 2);
}

}  // namespace
}  // namespace rux
