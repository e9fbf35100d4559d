// ruxtool: RUX's songs without the editor. `ruxtool SUBCOMMAND ARGUMENTS...`
#include <iostream>
#include <string>
#include <vector>

#include "tools/subcommands.h"

namespace {

const std::vector<rux::tool::Subcommand>& subcommands() {
  static const std::vector<rux::tool::Subcommand> list = {rux::tool::renderCommand(), rux::tool::infoCommand(),
                                                          rux::tool::convertCommand()};
  return list;
}

int usage(std::ostream& err) {
  err << "Usage:\n";
  for (const auto& c : subcommands()) err << "  ruxtool " << c.name << " " << c.usage << "\n";
  return rux::TOOL_EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage(std::cerr);
  for (const auto& c : subcommands())
    if (arguments[0] == c.name) return c.run({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
  std::cerr << "Unknown subcommand \"" << arguments[0] << "\".\n";
  return usage(std::cerr);
}
