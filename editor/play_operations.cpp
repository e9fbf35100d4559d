// Play control from the keys and the Play menu: play song, pattern, repeat, scope, stop.
#include "editor/editor.h"

namespace rux {

void registerPlayOperations(OperationTable& t) {}

}  // namespace rux
