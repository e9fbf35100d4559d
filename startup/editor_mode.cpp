/*
 * Assembles the editor from the caller's module, engine and configuration plus its own state,
 * screen and operation table, then runs it until it returns. The pieces are locals joined by
 * references and pointers, so their order of declaration matters: what an object refers to is
 * built before it and destroyed after it.
 */
#include "startup/editor_mode.h"

#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/main_loop.h"
#include "editor/message_line.h"
#include "editor/operation_table.h"
#include "editor/play_view.h"
#include "editor/screen.h"
#include "model/editor_state.h"
#include "platform/audio_devices.h"
#include "platform/sndfile_reader.h"
#include "setup/setup_operations.h"

namespace rux {

void runEditorMode(Module& module, Engine& engine, ConfigBlock& config, const CommandLine& options, Display& display,
                   LiveSystem& live, const std::filesystem::path& configFile, const std::string& startMessage) {
  OperationTable operations;
  // Both sets go into one table before the Editor receives it.
  registerEditorOperations(operations);
  registerSetupOperations(operations);

  EditorState state;
  state.egaLayout = options.egaLayout;
  Screen screen;
  if (options.egaLayout) screen.applyEgaLayout();
  screen.setColours(config.colourTable());

  Editor editor(module, engine, config, state, screen, display, operations);
  editor.configFile = configFile;
  const SndfileReader soundFiles;
  AudioDevices renderDevices;
  editor.soundFiles = &soundFiles;
  editor.renderDevices = &renderDevices;
  EditorDialog dialog(editor);
  EditorCursor cursor(editor);
  // Play control is built last because it needs the dialog and cursor, which themselves need the
  // editor; the editor therefore gets it by pointer afterwards.
  PlayControl play({module, engine, config, state, dialog, cursor, live.midi, live.playback});
  editor.play = &play;
  if (!startMessage.empty()) showMessageLine(editor, startMessage);
  runEditor(editor);
}

}  // namespace rux
