/*
 * Binds the setup operations to the functions that carry them out. The table has to be filled this
 * way before the editor runs, and each handler receives the Editor as its argument.
 */
#include "setup/setup_operations.h"

#include "setup/boss_key.h"
#include "setup/colour_dialog.h"
#include "setup/config_saving.h"
#include "setup/setup_dialogs.h"
#include "setup/shell.h"

namespace rux {

void registerSetupOperations(OperationTable& t) {
  using enum Operation;
  t.define(SHELL, shell);
  t.define(BOSS_KEY, bossKey);
  t.define(DIRECTORIES_DIALOG, directoriesDialog);
  t.define(OUTPUT_DIALOG, outputDialog);
  t.define(SB_ADDRESS_DIALOG, sbAddressDialog);
  t.define(PHERTZ_DIALOG, pHertzDialog);
  // iHertzDialog makes the same check itself, so the text is shared to keep both refusals alike.
  t.define(IHERTZ_DIALOG, iHertzDialog, {.playingRefusal = IHERTZ_WHILE_PLAYING_TEXT});
  t.define(COLOUR_DIALOG, colourDialog);
  t.define(SAVE_CONFIG, saveConfiguration);
  t.define(EXPORT_CONFIG, exportConfiguration);
}

}  // namespace rux
