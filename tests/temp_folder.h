#pragma once
// A test's own folder under the temporary directory. The name ends in a random part, so test
// programs that run at the same moment (two builds, two checkouts) never share a folder.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace rux {

inline std::filesystem::path uniqueTempFolder(const std::string& stem) {
  static std::mt19937 random{std::random_device{}()};
  char tail[8];
  std::snprintf(tail, sizeof tail, "%06x", unsigned(random() & 0xFFFFFF));
  return std::filesystem::temp_directory_path() / (stem + "-" + tail);
}

}  // namespace rux
