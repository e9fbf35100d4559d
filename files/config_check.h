#pragma once
// What a configuration block read from disk must hold before RUX uses it: RUX's signature and
// end mark, and every ranged field within what the SetUp dialogs can store. The colours take
// any attribute; the reserved bytes are not looked at here.
#include <optional>
#include <string>

#include "model/config_block.h"

namespace rux {

// The first reason the block cannot be used ("PHertz 0 is out of range (1001..49999)"), or
// nothing when it can.
std::optional<std::string> configProblem(const ConfigBlock& block);

}  // namespace rux
