// rux: the tracker.
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ending_signals.h"
#include "platform/terminal_display.h"
#include "startup/startup.h"

int main(int argc, char** argv) {
  // Ctrl+C (the PC's Ctrl-Break) never stops RUX; every signal that does puts the terminal
  // back and removes a half-written file first.
  std::signal(SIGINT, SIG_IGN);
  rux::handleEndingSignals();
  std::vector<std::string> parameters(argv + 1, argv + argc);
  rux::StartupEnvironment environment;
  std::unique_ptr<rux::TerminalDisplay> terminal;
  if (rux::TerminalDisplay::available()) {
    terminal = std::make_unique<rux::TerminalDisplay>();
    environment.display = terminal.get();
  }
  return rux::runRux(parameters, std::cout, environment);
}
