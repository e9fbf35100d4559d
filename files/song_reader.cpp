/*
 * Picks a song's reader from its extension alone, without opening the file; RUX's own kinds are
 * tried before the foreign formats.
 */
#include "files/song_reader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/module_file.h"

namespace rux {

std::optional<SongReader> songReaderFor(const std::string& name) {
  std::string extension = std::filesystem::path(name).extension().string();
  // The cast to unsigned char matters: toupper is undefined for negative values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  for (ModuleFileKind kind : {ModuleFileKind::MODULE, ModuleFileKind::SONG})
    if (extension == SHIPPED_EXTENSIONS[std::size_t(dirSlotOf(kind))]) return SongReader{};
  if (auto format = foreignFormatFor(extension)) return SongReader{format};
  return std::nullopt;
}

}  // namespace rux
