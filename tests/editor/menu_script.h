#pragma once
// Script pieces for the editor harness: choosing a pulldown item and answering a field.
#include <string>
#include <string_view>

#include "editor/input_wait.h"
#include "editor_harness.h"

namespace rux {

// Item (1..) of the menu that the function key menuScan (F4..F9) opens.
inline void chooseMenuItem(EditorHarness& h, uint8_t menuScan, int item) {
  h.press(menuScan);
  h.press(SCAN_HOME);
  for (int i = 1; i < item; ++i) h.press(SCAN_DOWN);
  h.key(KEY_ENTER);
}

// Empties the field being edited, types the text and takes it with Enter.
inline void answerField(EditorHarness& h, std::string_view text) {
  h.key(KEY_CTRL_X);
  h.type(text);
  h.key(KEY_ENTER);
}
inline void answerField(EditorHarness& h, int value) { answerField(h, std::to_string(value)); }

}  // namespace rux
