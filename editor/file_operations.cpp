// The File and Samples menus' file operations and the memory and programs views.
#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/main_loop.h"
#include "editor/sample_views.h"
#include "files/foreign_module.h"
#include "files/mod_export.h"
#include "files/module_file.h"
#include "files/pattern_file.h"
#include "files/sample_file.h"

namespace rux {

namespace {

template <ModuleFileKind KIND>
void loadModule(Editor& e) {
  EditorDialog dialog(e);
  loadModuleFile(e.module, e.config, e.engine.isPlaying(), KIND, dialog, [&e] { editorReset(e); });
}

template <ModuleFileKind KIND>
void saveModule(Editor& e) {
  EditorDialog dialog(e);
  saveModuleFile(e.module, e.config.iHertz(), e.engine.volumes, KIND, dialog, &e.engine.mutex());
}

template <ForeignFormat FORMAT>
void importModule(Editor& e) {
  EditorDialog dialog(e);
  importForeignModuleFile(FORMAT, e.module, e.engine, e.config, e.state, dialog);
}

void saveMod(Editor& e) {
  EditorDialog dialog(e);
  saveModFile(e.module, e.engine, e.config, dialog);
}

void loadSampleFiles(Editor& e) {
  EditorDialog dialog(e);
  loadSamples(e.module, e.engine, e.config, e.state, dialog, *e.soundFiles);
}

void saveSampleFiles(Editor& e) {
  EditorDialog dialog(e);
  saveSamples(e.module, e.config, dialog);
}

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
  t.define(LOAD_MODULE, loadModule<ModuleFileKind::MODULE>);
  t.define(LOAD_SONG, loadModule<ModuleFileKind::SONG>);
  t.define(SAVE_MODULE, saveModule<ModuleFileKind::MODULE>);
  t.define(SAVE_SONG, saveModule<ModuleFileKind::SONG>);
  t.define(IMPORT_STM, importModule<ForeignFormat::STM>);
  t.define(IMPORT_MTM, importModule<ForeignFormat::MTM>);
  t.define(IMPORT_MOD, importModule<ForeignFormat::MOD>);
  t.define(SAVE_MOD, saveMod);
  t.define(LOAD_PATTERN, loadPattern);
  t.define(SAVE_PATTERN, savePattern);
  t.define(LOAD_SAMPLES, loadSampleFiles);
  t.define(SAVE_SAMPLES, saveSampleFiles);
  t.define(SHOW_PROGRAMS, showPrograms);
  t.define(SHOW_MEMORY_VIEW, showMemoryView);
}

}  // namespace rux
