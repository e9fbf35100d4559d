#pragma once
// Where the configuration block persists: rux.cfg in $XDG_CONFIG_HOME/rux/ (default
// ~/.config/rux/), the 488 bytes of the block exactly. A running Linux program file cannot be
// written, so this file takes the place of the block at the end of the program file.
#include <filesystem>
#include <string>

#include "model/config_block.h"

namespace rux {

// The persistent copy's path from the environment (XDG_CONFIG_HOME, else HOME).
std::filesystem::path configPath();
// The persistent copy when it exists and can be read, else the shipped block. A file of
// another size is read as far as it goes over the shipped block.
ConfigBlock loadConfig(const std::filesystem::path& path);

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
