#pragma once
// What the terminal shows while it is smaller than RUX's screen: the size RUX needs, the size
// it has, and that RUX carries on once the window is larger. In a narrow or low window the
// text wraps, and where it still does not fit a shorter form takes its place, down to 1 × 1.
#include <string>
#include <vector>

namespace rux {

// The lines (UTF-8) for a terminal of columns × lines when RUX needs 80 × rowsNeeded: none
// wider than columns, no more than lines of them.
std::vector<std::string> sizeMessageLines(int rowsNeeded, int columns, int lines);

// The width of a UTF-8 line in terminal cells (every character of the message takes one).
int displayWidth(const std::string& line);

}  // namespace rux
