// The File and Samples menus' file operations, Render, and the memory and programs views.
#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/main_loop.h"
#include "editor/sample_views.h"
#include "editor/song_render_window.h"
#include "editor/unsaved_work.h"
#include "files/foreign_module.h"
#include "files/load_refusals.h"
#include "files/mod_export.h"
#include "files/module_file.h"
#include "files/pattern_file.h"
#include "files/sample_file.h"

namespace rux {

namespace {

// Shared by the loads that replace the whole song. Loading a pattern or samples has its own rules,
// without replacesSong.
constexpr OperationRules LOAD_RULES{.playingRefusal = REFUSAL_PLAYING, .replacesSong = true};

// A song file holds all but the sample data, and a song loaded has none: all of it is filed.
template <ModuleFileKind KIND>
void loadModule(Editor& e) {
  EditorDialog dialog(e);
  // Any outcome but LOADED leaves the filed name and the record of unsaved work untouched. The
  // editor reset is handed over as a callback, for the loader to run.
  if (loadModuleFile(e.module, e.config, e.engine.isPlaying(), KIND, dialog, [&e] { editorReset(e); }) !=
      LoadOutcome::LOADED)
    return;
  noteFiled(e, FiledPart::MODULE);
  noteFiledName(e, dialog.askedPath(), dirSlotOf(KIND));
}

// The name is offered before the save, because the prompt opens inside saveModuleFile. The path is
// read from the dialog afterwards, and filed only if the save succeeded. The engine's mutex goes
// along as a pointer for the file code to use.
template <ModuleFileKind KIND>
void saveModule(Editor& e) {
  EditorDialog dialog(e);
  dialog.offerName(offeredName(e, dirSlotOf(KIND)));
  if (!saveModuleFile(e.module, e.config.iHertz(), e.engine.volumes, KIND, dialog, &e.engine.mutex())) return;
  // A song file lacks the sample data, so saving one files only the song part.
  noteFiled(e, KIND == ModuleFileKind::MODULE ? FiledPart::MODULE : FiledPart::SONG);
  noteFiledName(e, dialog.askedPath(), dirSlotOf(KIND));
}

template <ForeignFormat FORMAT>
void importModule(Editor& e) {
  EditorDialog dialog(e);
  if (!moduleImported(importForeignModuleFile(FORMAT, e.module, e.engine, e.config, e.state, dialog))) return;
  noteFiled(e, FiledPart::MODULE);
  noteFiledName(e, dialog.askedPath(), dirSlotOf(FORMAT));
}

// A MOD file does not hold RUX's song as it is: the song stays as changed as it was.
void saveMod(Editor& e) {
  EditorDialog dialog(e);
  dialog.offerName(offeredName(e, DIR_MOD));
  // No noteFiled or noteFiledName follows, so later save prompts still offer the earlier name.
  saveModFile(e.module, e.engine, e.config, dialog);
}

// The sample data are then what the sample files hold.
void loadSampleFiles(Editor& e) {
  EditorDialog dialog(e);
  // Asked before the load, so the answer describes the moment it began. The call below
  // dereferences e.soundFiles, which must be set by then.
  bool loads = !e.engine.isPlaying();
  loadSamples(e.module, e.engine, e.config, e.state, dialog, *e.soundFiles);
  if (loads) noteFiled(e, FiledPart::SAMPLE_DATA);
}

void saveSampleFiles(Editor& e) {
  EditorDialog dialog(e);
  saveSamples(e.module, e.config, dialog);
}

// Nothing is filed here: the pattern becomes part of the current song, whose own file does not
// hold it yet.
void loadPattern(Editor& e) {
  EditorDialog dialog(e);
  loadPatternFile(e.module, e.engine, e.state, dialog);
}

// One pattern is not the song, so saving it leaves both the filed name and the record of unsaved
// work alone.
void savePattern(Editor& e) {
  EditorDialog dialog(e);
  savePatternFile(e.module, e.state, dialog);
}

}  // namespace

// Kind and format are template arguments so that each instantiation takes just the Editor, as the
// other operations do. Saves carry no playing refusal.
void registerFileOperations(OperationTable& t) {
  using enum Operation;
  t.define(LOAD_MODULE, loadModule<ModuleFileKind::MODULE>, LOAD_RULES);
  t.define(LOAD_SONG, loadModule<ModuleFileKind::SONG>, LOAD_RULES);
  t.define(SAVE_MODULE, saveModule<ModuleFileKind::MODULE>);
  t.define(SAVE_SONG, saveModule<ModuleFileKind::SONG>);
  t.define(IMPORT_STM, importModule<ForeignFormat::STM>, LOAD_RULES);
  t.define(IMPORT_MTM, importModule<ForeignFormat::MTM>, LOAD_RULES);
  t.define(IMPORT_MOD, importModule<ForeignFormat::MOD>, LOAD_RULES);
  t.define(SAVE_MOD, saveMod);
  t.define(LOAD_PATTERN, loadPattern, {.playingRefusal = REFUSAL_PLAYING});
  t.define(SAVE_PATTERN, savePattern);
  t.define(LOAD_SAMPLES, loadSampleFiles, {.playingRefusal = REFUSAL_SAMPLES_PLAYING});
  t.define(SAVE_SAMPLES, saveSampleFiles);
  t.define(RENDER_SONG, renderSong);
  t.define(SHOW_PROGRAMS, showPrograms);
  t.define(SHOW_MEMORY_VIEW, showMemoryView);
}

}  // namespace rux
