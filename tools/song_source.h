#pragma once
// Where a tool's song comes from: the file named on the command line, read by the reader its
// extension chooses (the engine plays it with engine/song_setup.h).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/module.h"
#include "tools/tool_options.h"

namespace rux::tool {

// The path's extension in capitals (".RXM"): what chooses a file's format.
std::string upperExtension(const std::string& path);

// A failed write of OUT, its Linux name as given: Can't create file "out.wav": no space left on
// device.
std::string toolCantCreateText(const std::string& path, const std::error_code& reason);

// The settings file's block, or the shipped one with the reason on err.
ConfigBlock toolConfig(std::ostream& err);

// Reads the file (a Linux path, byte for byte) into module, an import through engine (the
// tool's only one); config takes the song's IHertz. What the readers say goes to err with the
// file's name. TOOL_EXIT_OK, TOOL_EXIT_FAILED when refused, or TOOL_EXIT_DAMAGED_IMPORT when an
// import went through with conversion errors.
int loadSongFile(const std::string& path, Module& module, Engine& engine, ConfigBlock& config, std::ostream& err);

// What a subcommand that reads a song starts from: the configuration, the PHertz to play at
// (--phertz, else the configuration's), the song named first on the command line, and the
// engine that reads and plays it.
struct ToolSong {
  ConfigBlock config;
  uint16_t pHertz = 0;
  Module module;
  Engine engine{module.arena};
};
// Nothing when an option is wrong (exitCode TOOL_EXIT_USAGE) or the file is refused
// (TOOL_EXIT_FAILED); the reason is on err. A song read with conversion errors comes with
// exitCode TOOL_EXIT_DAMAGED_IMPORT, the code its subcommand ends with.
std::unique_ptr<ToolSong> loadToolSong(const ToolOptions& options, std::ostream& err, int& exitCode);

}  // namespace rux::tool
