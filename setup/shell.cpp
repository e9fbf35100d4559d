#include "setup/shell.h"

#include "editor/video.h"
#include "editor/windows.h"
#include "platform/command_interpreter.h"

namespace rux {

namespace {

constexpr const char* SHELL_BANNER =
    "\r\nMost of the programs does not work while music playing in background!\n"
    "\r\nType 'EXIT' to return back to RUX.\n";
// COMSPEC, SHELL or /bin/sh names no program that runs.
constexpr const char* CANT_START_SHELL = "Can't start the shell.";

}  // namespace

// The PC moved the samples down under the patterns and shrank RUX's memory for the child, and
// said "Out of memory!" when the arena could not spare the room; here the child gets memory
// of its own, so the samples stay where the engine plays them and nothing is asked of the arena.
void shell(Editor& e) {
  setEditorVideo(e, 25);
  releaseScreen(e);
  setNormalMode(e);
  const bool started = runCommandInterpreter(SHELL_BANNER);
  editorScreenSetUp(e);
  e.state.refreshMask = REFRESH_ALL;
  if (!started) messageAndWait(e, CANT_START_SHELL);
}

}  // namespace rux
