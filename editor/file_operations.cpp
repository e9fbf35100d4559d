// The File and Samples menus' file operations and the memory and programs views.
#include "editor/editor.h"

namespace rux {

void registerFileOperations(OperationTable& t) {}

}  // namespace rux
