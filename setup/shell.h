#pragma once
// File/Shell: the user's command interpreter in the terminal while the music plays on, then the
// editor screen back as it was.
#include "editor/editor.h"

namespace rux {

void shell(Editor& editor);

}  // namespace rux
