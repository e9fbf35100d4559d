/*
 * Drives the real main loop with scripted input. The constructor fixes display size, layout and
 * colours before entering the editor; run() works through queued keys, and runSteps() feeds more
 * through the display's idle hook. Editor and module state carry over between runs.
 */
#include "editor_harness.h"

#include <mutex>

#include "editor/main_loop.h"
#include "editor/status_area.h"
#include "engine/song_setup.h"
#include "model/cp437.h"

namespace rux {

EditorHarness::EditorHarness(bool egaLayout, int terminalRows) {
  display.setTextRows(terminalRows);
  state.egaLayout = egaLayout;
  if (egaLayout) screen.applyEgaLayout();
  screen.setColours(config.colourTable());
  editorReset(editor);
  enterEditor(editor);
}

void EditorHarness::run() {
  editor.inputEnded = false;
  state.quitRequested = false;
  mainLoop(editor);
  if (state.refreshMask != 0) paintRefreshMask(editor);
  // Later scripts start afresh (the quit request stays for the test to see).
  editor.inputEnded = false;
}

std::string EditorHarness::shownRow(int r) const { return cp437ToUtf8(display.row(r)); }

std::vector<Screen> EditorHarness::runSteps(const std::vector<std::function<void()>>& steps) {
  std::vector<Screen> screens;
  std::size_t next = 0;
  // With two steps the hook is called three times: the first call only pushes input, the second
  // keeps a screen and runs step two, the third keeps the last screen and returns false.
  display.setIdleHook([&](HeadlessDisplay&) {
    if (next > 0) screens.push_back(screen);
    if (next == steps.size()) return false;
    steps[next++]();
    return true;
  });
  run();
  display.setIdleHook(nullptr);
  return screens;
}

void EditorHarness::startTestSong(uint16_t rowTicks) {
  std::lock_guard lock(engine.mutex());
  startSong(module, engine,
            {.pHertz = config.pHertz(),
             .iHertz = config.iHertz(),
             .repeat = 1,
             .timing = PlayTiming{rowTicks, 0, 0, 320, 1}});
}

}  // namespace rux
