// The File and Samples menus' file operations, Render, and the memory and programs views.
#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/main_loop.h"
#include "editor/sample_views.h"
#include "editor/song_render_window.h"
#include "files/foreign_module.h"
#include "files/mod_export.h"
#include "files/module_file.h"
#include "files/pattern_file.h"
#include "files/sample_file.h"

namespace rux {

namespace {

// The file prompt's answers kept: the file a song came from or went to names Render's file.
class SongFileDialog : public EditorDialog {
 public:
  explicit SongFileDialog(Editor& editor) : EditorDialog(editor) {}
  std::string askFileName(int dirSlot) override { return path_ = EditorDialog::askFileName(dirSlot); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

template <ModuleFileKind KIND>
void loadModule(Editor& e) {
  SongFileDialog dialog(e);
  if (loadModuleFile(e.module, e.config, e.engine.isPlaying(), KIND, dialog, [&e] { editorReset(e); }) ==
      LoadOutcome::LOADED)
    e.songFile = dialog.path();
}

template <ModuleFileKind KIND>
void saveModule(Editor& e) {
  SongFileDialog dialog(e);
  if (saveModuleFile(e.module, e.config.iHertz(), e.engine.volumes, KIND, dialog, &e.engine.mutex()))
    e.songFile = dialog.path();
}

template <ForeignFormat FORMAT>
void importModule(Editor& e) {
  SongFileDialog dialog(e);
  if (importForeignModuleFile(FORMAT, e.module, e.engine, e.config, e.state, dialog) == ImportOutcome::IMPORTED)
    e.songFile = dialog.path();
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
  t.define(RENDER_SONG, renderSong);
  t.define(SHOW_PROGRAMS, showPrograms);
  t.define(SHOW_MEMORY_VIEW, showMemoryView);
}

}  // namespace rux
