/*
 * Locates, loads and saves the settings block. Loading narrows step by step, from the file's kind
 * and length to its bytes and then to their content, and a refusal at any step yields the shipped
 * block together with the reason. Saving and exporting share one write path and differ only in
 * target and message. No state is kept between calls.
 */
#include "files/config_store.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "files/config_check.h"
#include "files/file_io.h"
#include "model/user_dialog.h"

namespace rux {

namespace fs = std::filesystem;

// A variable set to nothing counts as unset. With HOME=/home/u the result is
// /home/u/.config/rux/rux.cfg; without HOME it is relative to the working directory.
fs::path configPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return fs::path(xdg) / "rux" / "rux.cfg";
  const char* home = std::getenv("HOME");
  return fs::path(home && *home ? home : ".") / ".config" / "rux" / "rux.cfg";
}

namespace {

std::string lengthProblem(uintmax_t length) {
  return "it is " + std::to_string(length) + " bytes long, not " + std::to_string(CONFIG_BYTES);
}

// The file's bytes, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

// The length is checked before the block is built from the bytes. An empty problem text means the
// bytes were accepted.
StoredConfig configFromBytes(std::span<const uint8_t> bytes) {
  if (bytes.size() != CONFIG_BYTES) return {ConfigBlock::shipped(), lengthProblem(bytes.size())};
  ConfigBlock block(bytes);
  if (std::optional<std::string> problem = configProblem(block)) return {ConfigBlock::shipped(), *problem};
  return {block, {}};
}

StoredConfig loadConfig(const fs::path& path) {
  std::error_code ec;
  // A missing file is normal on a first start, so no problem is reported.
  if (!fs::exists(path, ec)) return {ConfigBlock::shipped(), {}};
  const uintmax_t length = fs::is_regular_file(path, ec) ? fs::file_size(path, ec) : 0;
  // ec is tested first because the second is_regular_file call overwrites what file_size left in
  // it.
  if (ec || !fs::is_regular_file(path, ec)) return {ConfigBlock::shipped(), "it can't be read"};
  // A file of another length is refused before it is read: it may be anything.
  if (length != CONFIG_BYTES) return {ConfigBlock::shipped(), lengthProblem(length)};
  std::optional<std::vector<uint8_t>> bytes = fileBytes(path);
  if (!bytes) return {ConfigBlock::shipped(), "it can't be read"};
  // The length is checked again here, as the file may have changed since it was measured.
  return configFromBytes(*bytes);
}

std::string configRefusalText(const std::string& problem, const fs::path& path) {
  const std::string file = path.empty() ? "Settings file" : "Settings file \"" + path.string() + "\"";
  return file + " not used: " + problem + ".";
}

namespace {

// The folder is made first: a fresh user has no ~/.config/rux yet.
Written writeReplacing(const ConfigBlock& block, const fs::path& path) {
  std::error_code ec;
  // ec is not looked at: without the folder the write fails too, and its reason is reported.
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
  return writeFileReplacing(path, block.raw());
}

}  // namespace

SaveOutcome saveConfig(const ConfigBlock& block, const fs::path& path) {
  const Written written = writeReplacing(block, path);
  if (written) return {true, "Config saved."};
  return {false, failedSaveText("Can't save config", written.reason)};
}

SaveOutcome exportConfig(const ConfigBlock& block, const fs::path& directory) {
  const Written written = writeReplacing(block, directory / "RUX.CFG");
  if (written) return {true, "Config saved to RUX.CFG."};
  return {false, failedSaveText("Can't save config to RUX.CFG", written.reason)};
}

}  // namespace rux
