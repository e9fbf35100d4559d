/*
 * Chooses a song's reader from its upper-cased extension alone, without opening the file.
 */
#include "files/song_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace rux {

namespace {

constexpr const char* RUX_EXTENSIONS[] = {".RXM", ".RXS"};

}  // namespace

std::optional<SongReader> songReaderFor(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  // The lambda takes unsigned char because toupper is undefined for negative values, which code
  // page 437 letters can be as plain char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  if (std::find(std::begin(RUX_EXTENSIONS), std::end(RUX_EXTENSIONS), extension) != std::end(RUX_EXTENSIONS))
    return SongReader{};
  if (auto format = foreignFormatFor(extension)) return SongReader{format};
  return std::nullopt;
}

}  // namespace rux
