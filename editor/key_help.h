#pragma once
// The key help (Alt-/, also Alt-?): a window listing the keys of the mode the cursor is in, in
// pages when they do not fit. The keys of the key tables come from the tables themselves, each
// operation with its help text (stated here, once per operation); an operation that has a key
// and a text is listed. The keys the editors take directly (notes, digits, names) are listed
// per mode.
#include <string>
#include <vector>

#include "editor/editor.h"

namespace rux {

// The modes the help knows: the three editing modes (EditMode) and an open menu.
enum HelpMode : uint8_t {
  HELP_NOTES = EditMode::EDIT_NOTES,
  HELP_ORDERS = EditMode::EDIT_ORDERS,
  HELP_NAMES = EditMode::EDIT_NAMES,
  HELP_MENUS
};

struct HelpLine {
  std::string keys;
  std::string text;
};
// Every line of a mode's help, the editor's own keys first.
std::vector<HelpLine> keyHelpLines(HelpMode mode);

// Opens the help window of a mode and pages through it until Esc; the screen is then as it
// was.
void showKeyHelp(Editor& editor, HelpMode mode);

}  // namespace rux
