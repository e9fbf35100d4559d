#pragma once
// Whether the program's standard streams reach a terminal (the tools show progress only there).
namespace rux {

bool standardErrorIsTerminal();

}  // namespace rux
