// The File and Samples menus' file operations and the memory and programs views.
#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/sample_views.h"
#include "files/pattern_file.h"

namespace rux {

namespace {

void loadPattern(Editor& e) {
  EditorDialog dialog(e);
  loadPatternFile(e.module, e.engine, e.state, dialog);
}

void savePattern(Editor& e) {
  EditorDialog dialog(e);
  savePatternFile(e.module, e.state, dialog);
}

}  // namespace

void registerFileOperations(OperationTable& t) {
  using enum Operation;
  t.define(LOAD_PATTERN, loadPattern);
  t.define(SAVE_PATTERN, savePattern);
  t.define(SHOW_PROGRAMS, showPrograms);
  t.define(SHOW_MEMORY_VIEW, showMemoryView);
}

}  // namespace rux
