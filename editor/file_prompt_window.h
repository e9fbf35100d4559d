#pragma once
// The file prompt as the editor shows it: the "Filename: " prompt, the directory list when
// the answer is empty, the overwrite question and the loading and saving notices.
#include <string>

#include "editor/editor.h"

namespace rux {

// The path for a directory slot, empty when the user cancelled or nothing was found.
std::string askFileName(Editor& editor, int dirSlot);
// The list of the slot's matching files; the chosen path, empty after Esc or "No files found!".
std::string runDirectoryList(Editor& editor, int dirSlot);
// True when the file does not exist or the user answered "Y".
bool confirmOverwrite(Editor& editor, const std::string& path);

}  // namespace rux
