#include "tests/support/editor_rig.h"

#include "editor/input_wait.h"

namespace rux::test {

EditorRig::EditorRig(Paragraph arenaTop) : module(MemoryArena::DEFAULT_FIRST, arenaTop) {
  registerEditorOperations(operations);
  editor.play = &play;
  editor.soundFiles = &soundFiles;
  editor.renderDevices = &renderDevices;
}

void EditorRig::menuItem(uint8_t menuKey, int item) {
  // Home first: a menu opens on the item it was left at.
  scan(menuKey);
  scan(SCAN_HOME);
  for (int i = 1; i < item; ++i) scan(SCAN_DOWN);
  key(KEY_ENTER);
}

void EditorRig::answer(std::string_view text) {
  key(KEY_CTRL_X);
  type(text);
  key(KEY_ENTER);
}

}  // namespace rux::test
