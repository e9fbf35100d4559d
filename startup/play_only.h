#pragma once
// Play-only mode (/Pfile): load the song, play it once through the configured output, and
// end on a key (left unread for the shell) or at the song's end. The name is found as Alt-L
// finds it (the module extension added to a name without one, any case), and read by its
// extension as ruxtool reads it: RUX's own files by the module loader, whose refusals are lines
// on standard output, STM, MTM and MOD files by their importers, whose messages go to standard
// error. Every refusal ends with its exit code (engine/exit_codes.h).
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
  std::ostream& err;
  // Waits up to the limit for a key without reading it; true when one waits.
  std::function<bool(std::chrono::milliseconds)> keyPressed;
};

// path is the name after /P as the command line gives it (UTF-8, in capitals). Returns the exit
// code: EXIT_OK when the song played (to its end or to a key).
int runPlayOnly(const std::string& path, const PlayOnlyParts& parts);

inline constexpr char NOT_A_SONG_TEXT[] = "Not a module file! Can't play.";

}  // namespace rux
