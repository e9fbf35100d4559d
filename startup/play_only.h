#pragma once
// Play-only mode (/Pfile): load the module, play it once through the configured output, and
// end on a key (left unread for the shell) or at the song's end. Refusals are lines on
// standard output and play-only mode's exit codes (engine/exit_codes.h).
#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "startup/live_system.h"

namespace rux {

struct PlayOnlyParts {
  Module& module;
  Engine& engine;
  ConfigBlock& config;
  EditorState& editor;
  LiveSystem& live;
  std::ostream& out;
  // Waits up to the limit for a key without reading it; true when one waits.
  std::function<bool(std::chrono::milliseconds)> keyPressed;
};

// Returns the exit code: EXIT_OK when the song played (to its end or to a key).
int runPlayOnly(const std::string& path, const PlayOnlyParts& parts);

}  // namespace rux
