#pragma once
// Where the configuration block persists: rux.cfg in $XDG_CONFIG_HOME/rux/ (default
// ~/.config/rux/), the 488 bytes of the block exactly. A running Linux program file cannot be
// written, so this file takes the place of the block at the end of the program file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "model/config_block.h"

namespace rux {

// The persistent copy's path from the environment (XDG_CONFIG_HOME, else HOME).
std::filesystem::path configPath();

// The block start-up goes on with, and why the file was not used when it was not.
struct StoredConfig {
  ConfigBlock block;
  // Empty when the file was used or there is none; else the reason, such as "PHertz 0 is out
  // of range (1001..49999)".
  std::string problem;
};
// The block the bytes of a settings file hold, when they are 488 and pass configProblem; else
// the shipped block with the reason.
StoredConfig configFromBytes(std::span<const uint8_t> bytes);
// The persistent copy when it can be read, is 488 bytes long and passes configProblem; else
// the shipped block with the reason. The file itself is never touched.
StoredConfig loadConfig(const std::filesystem::path& path);
// What RUX says about a file it did not use: with the path on standard error, without it on
// the editor's message line.
std::string configRefusalText(const std::string& problem, const std::filesystem::path& path = {});

// What a save reports: "Config saved." or the failure.
struct SaveOutcome {
  bool saved = false;
  std::string message;
};
// Save config: writes the block to path (creating its folder) through a temporary file, so a
// failed write leaves the old copy as it was.
SaveOutcome saveConfig(const ConfigBlock& block, const std::filesystem::path& path);
// The hidden export: RUX.CFG in the current directory.
SaveOutcome exportConfig(const ConfigBlock& block, const std::filesystem::path& directory = ".");

}  // namespace rux
