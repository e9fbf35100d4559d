#pragma once
// Start-up's editor mode: the editor state, the screen and the operations of every subsystem
// put together, and the editor run until the user leaves.
#include <filesystem>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/module.h"
#include "platform/display.h"
#include "startup/command_line.h"

namespace rux {

void runEditorMode(Module& module, Engine& engine, ConfigBlock& config, const CommandLine& options, Display& display,
                   const std::filesystem::path& configFile);

}  // namespace rux
