// ruxtool: RUX's songs without the editor. `ruxtool SUBCOMMAND ARGUMENTS...`
#include <iostream>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "tools/subcommands.h"

namespace {

// Built on the first call and kept, so references to its entries stay good for the whole run. Its
// order is the order of the help text.
const std::vector<rux::tool::Subcommand>& subcommands() {
  static const std::vector<rux::tool::Subcommand> list = {rux::tool::renderCommand(), rux::tool::infoCommand(),
                                                          rux::tool::convertCommand()};
  return list;
}

void describe(std::ostream& out) {
  out << "Usage:\n";
  for (const auto& c : subcommands()) out << "  ruxtool " << c.name << " " << c.usage << "\n";
  out << "IN and OUT are Linux paths, taken byte for byte.\n"
      << "Exit codes:\n"
      << "  " << rux::TOOL_EXIT_OK << "  done\n"
      << "  " << rux::TOOL_EXIT_FAILED
      << "  the file was refused (not found, empty, cut short, of another kind), or OUT not written\n"
      << "  " << rux::TOOL_EXIT_USAGE << "  wrong arguments or options\n"
      << "  " << rux::TOOL_EXIT_DAMAGED_IMPORT
      << "  done, but the import said \"Error while converting.\": the song lacks what the file could not give\n";
}

// For wrong command lines: the same text as --help, but on the stream for errors and with the
// usage exit code.
int usage(std::ostream& err) {
  describe(err);
  return rux::TOOL_EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
  // A signal that ends ruxtool removes the file it was writing; a write beyond ulimit -f fails
  // and says so.
  rux::handleEndingSignals();
  // argv[0], the program's own name, is left out, so arguments[0] is the subcommand.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return usage(std::cerr);
  // Help that was asked for is a success and goes to standard output, where it can be piped.
  if (arguments[0] == "--help" || arguments[0] == "-h") {
    describe(std::cout);
    return rux::TOOL_EXIT_OK;
  }
  // The name must match exactly, case included. The subcommand gets a new list without its own
  // name, so its first positional argument is IN, and its return value becomes the exit code of
  // the process.
  for (const auto& c : subcommands())
    if (arguments[0] == c.name) return c.run({arguments.begin() + 1, arguments.end()}, std::cout, std::cerr);
  std::cerr << "Unknown subcommand \"" << arguments[0] << "\".\n";
  return usage(std::cerr);
}
