#pragma once
// The shell of the File menu: the user's command interpreter runs in the terminal as RUX found
// it, while RUX waits for it (its audio or timer thread plays on meanwhile).
#include <string>
#include <string_view>

namespace rux {

// The interpreter to run: COMSPEC if set, else SHELL, else /bin/sh.
std::string commandInterpreter();

// Writes the banner (UTF-8) to standard output, runs the interpreter with no arguments and
// waits until it ends. The interpreter gets the default handling of the signals RUX ignores;
// afterwards the terminal's modes and foreground group are RUX's again. False when it could
// not be started.
bool runCommandInterpreter(std::string_view banner);

}  // namespace rux
