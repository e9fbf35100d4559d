#pragma once
// Reading a whole file, and writing one so that a failure never destroys the old file: the
// bytes go to a temporary file next to the target, which is renamed into place once complete
// (platform/file_replacing.h says how links, permissions and planted names are handled).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "platform/file_replacing.h"

namespace rux {

std::optional<std::vector<uint8_t>> readWholeFile(const std::filesystem::path& path);
// At most maxBytes from the start of the file: a reader that can use no more than that never
// has to hold a huge file picked by mistake.
std::optional<std::vector<uint8_t>> readFilePrefix(const std::filesystem::path& path, std::size_t maxBytes);
// True when the file (the one its links name) now holds exactly bytes; else the reason. A
// read-only file is replaced only with ReadOnlyFiles::REPLACED, once the user has agreed.
Written writeFileReplacing(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                           ReadOnlyFiles readOnly = ReadOnlyFiles::REFUSED);

}  // namespace rux
