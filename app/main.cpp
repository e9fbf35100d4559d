// rux: the tracker.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "startup/startup.h"

int main(int argc, char** argv) {
  // Ctrl+C (the PC's Ctrl-Break) never stops RUX.
  std::signal(SIGINT, SIG_IGN);
  std::vector<std::string> parameters(argv + 1, argv + argc);
  return rux::runRux(parameters, std::cout);
}
