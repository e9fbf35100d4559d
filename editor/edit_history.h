#pragma once
// What the editor keeps of the song's history: the undo steps and what was last loaded or
// saved (model/undo_history.h), the command being run, and the file the module came from or
// went to last, whose name the save prompts offer.
#include <string>

#include "editor/operation_table.h"
#include "model/undo_history.h"

namespace rux {

// The key or menu item the main loop is running (editor/undo_commands.h).
struct RunningCommand {
  bool running = false;
  Operation operation = Operation::COUNT;
  EditCursors before;
  std::string name;  // the operation's own name for its change; empty: the menu item's
};

// The path the module or song was last loaded from or saved to (as the file prompt gave it),
// and the directory slot it was asked for; no path yet: nothing to offer. The save prompts
// offer it, and Render its name as a WAV file's.
struct FiledName {
  std::string path;
  int dirSlot = 0;
};

struct EditHistory {
  UndoHistory steps;
  RunningCommand command;
  FiledName filed;
};

}  // namespace rux
