#include "setup/setup_operations.h"

#include "editor/editor.h"

namespace rux {

void registerSetupOperations(OperationTable& t) {}

}  // namespace rux
