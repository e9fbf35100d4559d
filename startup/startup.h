#pragma once
// RUX's start and end: the command line, the configuration block, the output device, the
// memory check, then the editor or play-only mode, and the farewell line.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "model/arena.h"
#include "platform/display.h"
#include "platform/host_midi.h"

namespace rux {

// What start-up takes from the system; tests give their own.
struct StartupEnvironment {
  std::filesystem::path programFile = "/proc/self/exe";
  std::filesystem::path configFile;  // empty: configPath()
  Paragraph arenaFirst = MemoryArena::DEFAULT_FIRST;
  Paragraph arenaTop = MemoryArena::DEFAULT_TOP;
  // Where the editor runs; without one (no terminal) RUX can only play (/P).
  Display* display = nullptr;
  // The host MIDI port; empty: RtMidi.
  HostMidiOpener openMidi;
  // Where the importers' messages go in play-only mode; null: standard error.
  std::ostream* err = nullptr;
};

// Runs RUX with the parameters (without the program name); returns the exit code. Everything
// start-up reports goes to out, as UTF-8.
int runRux(const std::vector<std::string>& parameters, std::ostream& out, const StartupEnvironment& environment = {});

}  // namespace rux
