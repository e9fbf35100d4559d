/*
 * Moves a cursor over a 17-line window on the order list and writes typed keys at the position
 * under it. orderTop and orderLine together give the position, and orderColumn decides whether a
 * key is a digit of the pattern number or a character of the pattern's name. An accepted key moves
 * the cursor right, while a refused digit leaves both list and cursor alone. Scrolling and edits
 * set REFRESH_ORDERS; a move inside the window does not.
 */
#include "editor/order_editor.h"

#include <algorithm>

namespace rux {

namespace {

// Column 4 is the blank between the pattern number (1..3) and the name (5..14).
constexpr int LAST_DIGIT_COLUMN = 3;
constexpr int FIRST_NAME_COLUMN = 5;
constexpr int LAST_NAME_COLUMN = 14;

// The pattern number with the digit in column 1, 2 or 3 replaced.
int withDigit(int number, int column, int digit) {
  // Number 47 with digit 1 in column 1 splits into 0, 4, 7 and becomes 147.
  int hundreds = number / 100, tens = number / 10 % 10, units = number % 10;
  if (column == 1) hundreds = digit;
  if (column == 2) tens = digit;
  if (column == 3) units = digit;
  return hundreds * 100 + tens * 10 + units;
}

void typeOrderDigit(Module& module, EditorState& state, uint8_t key) {
  uint8_t highest = state.orderColumn == 1 ? '2' : '9';
  if (key < '0' || key > highest) return;
  int number = withDigit(module.orderList[orderPosition(state)], state.orderColumn, key - '0');
  // The digits can pass one by one and still make too large a number: 5 in column 2 of 206 gives
  // 256, which would wrap to 0 in a byte.
  if (number > 255) return;
  module.orderList[orderPosition(state)] = uint8_t(number);
  state.refreshMask |= REFRESH_ORDERS;
  ordersCursorRight(state);
}

void typeOrderName(Module& module, EditorState& state, uint8_t key) {
  PatternSlot& pattern = module.patterns[module.orderList[orderPosition(state)]];
  // Column 5 is character 0 and column 14 character 9. The name belongs to the pattern, so other
  // positions holding the same number show the change too.
  pattern.name.set(std::size_t(state.orderColumn - FIRST_NAME_COLUMN), char(key));
  state.refreshMask |= REFRESH_ORDERS;
  ordersCursorRight(state);
}

}  // namespace

void ordersCursorUp(EditorState& state) {
  if (state.orderLine > 1) {
    --state.orderLine;
  } else if (state.orderTop > 1) {
    --state.orderTop;
    state.refreshMask |= REFRESH_ORDERS;
  }
}

void ordersCursorDown(EditorState& state) {
  if (state.orderLine < ORDER_LINES) {
    ++state.orderLine;
  } else if (state.orderTop < LAST_ORDER_TOP) {
    ++state.orderTop;
    state.refreshMask |= REFRESH_ORDERS;
  }
}

void ordersCursorLeft(EditorState& state) {
  // Left goes from 1 round to 14 and from 5 to 3, passing over the blank on the same line.
  if (state.orderColumn == 1)
    state.orderColumn = LAST_NAME_COLUMN;
  else if (state.orderColumn == FIRST_NAME_COLUMN)
    state.orderColumn = LAST_DIGIT_COLUMN;
  else
    --state.orderColumn;
}

void ordersCursorRight(EditorState& state) {
  if (state.orderColumn == LAST_NAME_COLUMN)
    state.orderColumn = 1;
  else if (state.orderColumn == LAST_DIGIT_COLUMN)
    state.orderColumn = FIRST_NAME_COLUMN;
  else
    ++state.orderColumn;
}

void typeOrderKey(Module& module, EditorState& state, uint8_t key) {
  if (state.orderColumn <= LAST_DIGIT_COLUMN)
    typeOrderDigit(module, state, key);
  else
    typeOrderName(module, state, key);
}

void ordersCursorFirst(EditorState& state) {
  // The comparison has to come before the assignment, or a scrolled list would not be redrawn.
  if (state.orderTop != 1) state.refreshMask |= REFRESH_ORDERS;
  state.orderTop = 1;
  state.orderLine = 1;
}

void ordersCursorSongEnd(EditorState& state, const Module& module) {
  int position = 1;
  while (position < ORDER_POSITIONS && module.orderList[position] != 0) ++position;
  const int top = std::clamp(position - ORDER_LINES + 1, 1, LAST_ORDER_TOP);
  if (state.orderTop != top) state.refreshMask |= REFRESH_ORDERS;
  state.orderTop = top;
  state.orderLine = position - top + 1;
}

}  // namespace rux
