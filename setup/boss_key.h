#pragma once
// The boss key: the music stops and a system crash hides the editor until any key.
#include "editor/editor.h"

namespace rux {

void bossKey(Editor& editor);

}  // namespace rux
