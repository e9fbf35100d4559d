#include "setup/shell.h"

#include "editor/video.h"
#include "editor/windows.h"
#include "platform/command_interpreter.h"

namespace rux {

namespace {

constexpr const char* SHELL_BANNER =
    "\r\nMost of the programs does not work while music playing in background!\n"
    "\r\nType 'EXIT' to return back to RUX.\n";

}  // namespace

bool shellFits(const Module& module) {
  int32_t sampleArea = int32_t(module.arena.top()) - int32_t(module.samples[SAMPLE_SLOTS - 1].segment);
  return module.freeParagraphs() >= sampleArea + SHELL_SPARE_PARAGRAPHS;
}

// The PC moved the samples down under the patterns and shrank RUX's memory for the child;
// here the child gets memory of its own, so the samples stay where the engine plays them.
void shell(Editor& e) {
  if (!shellFits(e.module)) {
    messageAndWait(e, "Out of memory!");
    return;
  }
  setEditorVideo(e, 25);
  releaseScreen(e);
  setNormalMode(e);
  runCommandInterpreter(SHELL_BANNER);
  editorScreenSetUp(e);
  e.state.refreshMask = REFRESH_ALL;
}

}  // namespace rux
