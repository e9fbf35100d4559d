#pragma once
// The file prompt as the editor shows it: the "Filename: " prompt, the directory list when
// the answer is empty, the overwrite question and the loading and saving notices.
#include <string>
#include <string_view>

#include "editor/editor.h"

namespace rux {

// The file prompts' line: 60 cells, which hold any path Linux takes (PATH_MAX less its end),
// scrolling.
inline constexpr int FILE_NAME_CELLS = 60;
inline constexpr int FILE_NAME_CAPACITY = 4095;

// The path for a directory slot, empty when the user cancelled (Esc) or nothing was found; an
// empty line shows the list of the slot's files. The prompt starts with the offered name
// (empty: the prompt starts empty).
std::string askFileName(Editor& editor, int dirSlot, std::string_view offered = {});
// The list of the slot's matching files; the chosen path, empty after Esc or "No files found!".
std::string runDirectoryList(Editor& editor, int dirSlot);
// True when the file does not exist or the user answered "Y" ("Overwrite old file: ", or for a
// read-only file "Overwrite read-only file: ", whose answer is N unless Y is typed).
bool confirmOverwrite(Editor& editor, const std::string& path);

}  // namespace rux
