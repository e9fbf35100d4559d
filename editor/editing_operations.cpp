// The pattern, order and sample-name editors, the block operations and the song options, as
// the keys and menu items start them.
#include "editor/editor.h"

namespace rux {

void registerEditingOperations(OperationTable& t) {}

}  // namespace rux
