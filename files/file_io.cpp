/*
 * Turns a regular file into a byte vector, whole or up to a limit, and hands writing on to
 * replaceFileContents. The readers report failure as nullopt, so an empty file, which gives an
 * empty vector, stays distinct from one that cannot be read.
 */
#include "files/file_io.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace rux {

namespace fs = std::filesystem;

std::optional<std::vector<uint8_t>> readWholeFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<std::vector<uint8_t>> readFilePrefix(const fs::path& path, std::size_t maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes(maxBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(maxBytes));
  if (in.bad()) return std::nullopt;
  // A file shorter than maxBytes sets failbit, not badbit, so it gets here: 30 bytes read with a
  // limit of 100 leave 30.
  bytes.resize(std::size_t(in.gcount()));
  return bytes;
}

Written writeFileReplacing(const fs::path& path, std::span<const uint8_t> bytes, ReadOnlyFiles readOnly) {
  return replaceFileContents(path, bytes, readOnly);
}

}  // namespace rux
