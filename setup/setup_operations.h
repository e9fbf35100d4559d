#pragma once
// The SetUp dialogs, Save config, the shell and the boss key, as keys and menu items start them.
#include "editor/operation_table.h"

namespace rux {

void registerSetupOperations(OperationTable& table);

}  // namespace rux
