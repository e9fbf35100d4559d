/*
 * Writes the configuration to its file or exports it, then shows the message the writing function
 * returns.
 */
#include "setup/config_saving.h"

#include "editor/windows.h"
#include "files/config_store.h"

namespace rux {

// With no configFile set, configPath() supplies the target.
void saveConfiguration(Editor& e) {
  messageAndWait(e, saveConfig(e.config, e.configFile.empty() ? configPath() : e.configFile).message);
}

void exportConfiguration(Editor& e) { messageAndWait(e, exportConfig(e.config).message); }

}  // namespace rux
