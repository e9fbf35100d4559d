/*
 * Holds one short message and marks its row for repaint when the text is set or cleared.
 */
#include "editor/message_line.h"

#include <string>

namespace rux {

void showMessageLine(Editor& e, std::string_view text) {
  e.messageLine = std::string(text.substr(0, MESSAGE_LINE_LENGTH));
  e.state.refreshMask |= REFRESH_MESSAGE_LINE;
}

void clearMessageLine(Editor& e) {
  if (e.messageLine.empty()) return;
  e.messageLine.clear();
  e.state.refreshMask |= REFRESH_MESSAGE_LINE;
}

void paintMessageLine(Editor& e) {
  std::string line = e.messageLine;
  // Padding wipes the rest of a longer earlier message; empty text blanks the row.
  line.resize(MESSAGE_LINE_LENGTH, ' ');
  e.screen.putText(e.screen.layout().messageRow, MESSAGE_LINE_COLUMN, line);
}

}  // namespace rux
