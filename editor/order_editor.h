#pragma once
// The order editor (orders mode): the cursor moves over the 17 visible positions of the
// order list; digits change the pattern number of a position, other keys the name of the
// pattern the position refers to (pattern 0, the end mark, included).
#include <cstdint>

#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

inline constexpr int ORDER_LINES = 17;
inline constexpr int LAST_ORDER_TOP = ORDER_POSITIONS - ORDER_LINES + 1;  // 239

// The position under the order cursor (orderTop + orderLine − 1).
inline int orderPosition(const EditorState& state) { return state.orderTop + state.orderLine - 1; }

void ordersCursorUp(EditorState& state);
void ordersCursorDown(EditorState& state);
void ordersCursorLeft(EditorState& state);
void ordersCursorRight(EditorState& state);
// Home and End: position 1, and the song's end (the first position that holds 0, else 255).
void ordersCursorFirst(EditorState& state);
void ordersCursorSongEnd(EditorState& state, const Module& module);

// typeCharacter in orders mode.
void typeOrderKey(Module& module, EditorState& state, uint8_t key);

}  // namespace rux
