#pragma once
// Start-up's editor mode: the editor state, the screen and the operations of every subsystem
// put together, and the editor run until the user leaves.
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/module.h"
#include "platform/display.h"
#include "startup/command_line.h"
#include "startup/live_system.h"

namespace rux {

// startMessage (why the settings file was not used, say) stands on the message line until the
// first command.
void runEditorMode(Module& module, Engine& engine, ConfigBlock& config, const CommandLine& options, Display& display,
                   LiveSystem& live, const std::filesystem::path& configFile, const std::string& startMessage = {});

}  // namespace rux
