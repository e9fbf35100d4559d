#pragma once
// Which operation each key of the main loop and each pulldown item starts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/operation_table.h"

namespace rux {

// A character key of the main loop (not the mouse and trace events).
std::optional<Operation> characterOperation(uint8_t key);
// An extended key of the main loop, by scan code.
std::optional<Operation> extendedKeyOperation(uint8_t scan);
// The names of the keys that start an operation ("Alt-P", "F10", "Esc"), extended keys first, in
// table order; empty when only a menu item (or no key) starts it. Printable keys are left out:
// what they type is each editor's own.
std::vector<std::string> operationKeys(Operation op);
// Item (1..) of pulldown menu (1..6).
std::optional<Operation> menuItemOperation(int menu, int item);
// The item texts of a menu, in order (each exactly the box's inner width).
const std::vector<const char*>& menuItemTexts(int menu);

}  // namespace rux
