#pragma once
// Save config (SetUp item 7) and the hidden export to RUX.CFG (Ctrl+PrtSc).
#include "editor/editor.h"

namespace rux {

void saveConfiguration(Editor& editor);
void exportConfiguration(Editor& editor);

}  // namespace rux
