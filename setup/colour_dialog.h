#pragma once
// Change colors: the 24 colour roles picked from a 16 × 16 grid of every text attribute.
#include "editor/editor.h"

namespace rux {

void colourDialog(Editor& editor);

}  // namespace rux
