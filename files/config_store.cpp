#include "files/config_store.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "files/file_io.h"

namespace rux {

namespace fs = std::filesystem;

fs::path configPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return fs::path(xdg) / "rux" / "rux.cfg";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".config" / "rux" / "rux.cfg";
}

ConfigBlock loadConfig(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return ConfigBlock::shipped();
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= CONFIG_BYTES) return ConfigBlock(std::span<const uint8_t>(bytes).last(CONFIG_BYTES));
  std::vector<uint8_t> merged(ConfigBlock::shipped().raw().begin(), ConfigBlock::shipped().raw().end());
  std::copy(bytes.begin(), bytes.end(), merged.begin());
  return ConfigBlock(merged);
}

namespace {

// The folder is made first: a fresh user has no ~/.config/rux yet.
bool writeReplacing(const ConfigBlock& block, const fs::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  return writeFileReplacing(path, block.raw());
}

}  // namespace

SaveOutcome saveConfig(const ConfigBlock& block, const fs::path& path) {
  if (writeReplacing(block, path)) return {true, "Config saved."};
  return {false, "Can't save config!"};
}

SaveOutcome exportConfig(const ConfigBlock& block, const fs::path& directory) {
  if (writeReplacing(block, directory / "RUX.CFG")) return {true, "Config saved to RUX.CFG."};
  return {false, "Can't save config to RUX.CFG!"};
}

}  // namespace rux
