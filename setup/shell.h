#pragma once
// File/Shell: the user's command interpreter in the terminal while the music plays on, then the
// editor screen back as it was.
#include "editor/editor.h"

namespace rux {

// Paragraphs of free memory the shell wants besides room for the whole sample area.
inline constexpr int32_t SHELL_SPARE_PARAGRAPHS = 64;

// True when the free memory allows the shell: at least the sample area and 64 paragraphs.
bool shellFits(const Module& module);
void shell(Editor& editor);

}  // namespace rux
