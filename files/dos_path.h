#pragma once
// File names are typed the DOS way, in code page 437: '\' separates directories, a leading
// drive letter with ':' is dropped, and each path component that does not exist as typed is
// matched case-insensitively, so SONG.RXM finds song.rxm and PKÖ.RXM pkö.rxm.
#include <filesystem>
#include <string>
#include <vector>

namespace rux {

// The Linux path for a DOS-style name (the name itself, as typed, stays what messages show).
std::filesystem::path resolveDosPath(const std::string& dosName);
bool dosFileExists(const std::string& dosName);
// Find-first/find-next: the names of the regular files in directory (DOS-style, may be empty
// for the current directory) that match pattern ("*" + extension, '*' and '?' as in DOS,
// case-insensitively), as code page 437, in the order the directory lists them.
std::vector<std::string> findFiles(const std::string& dosDirectory, const std::string& pattern);

}  // namespace rux
