#pragma once
// ruxtool's subcommands. Each lives in its own file and is listed once in ruxtool.cpp.
#include <ostream>
#include <string>
#include <vector>

#include "engine/exit_codes.h"

namespace rux::tool {

struct Subcommand {
  const char* name;
  const char* usage;  // the arguments, as the usage line shows them
  // Runs with the arguments after the subcommand's name; returns the exit code (TOOL_EXIT_...).
  int (*run)(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

Subcommand renderCommand();
Subcommand infoCommand();
Subcommand convertCommand();

}  // namespace rux::tool
