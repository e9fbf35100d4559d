#pragma once
// The editor rig entered as at start-up, for tests that drive the real main loop with
// scripted keys and look at the screen.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/editor_rig.h"

namespace rux {

struct EditorHarness : test::EditorRig {
  // The editor entered on a terminal of terminalRows lines (the display can change them later).
  explicit EditorHarness(bool egaLayout = false, int terminalRows = SCREEN_ROWS);

  // Runs the main loop until the script is used up (the editor stays entered), then shows
  // the last painted screen.
  void run();
  // Runs the main loop over a series of scripts: each step pushes input; when the editor has
  // used it up and waits, the screen is kept and the next step runs. Returns the screens.
  std::vector<Screen> runSteps(const std::vector<std::function<void()>>& steps);

  // The song started as the play keys start it, under the engine lock, with rows of rowTicks
  // ticks and repeat on; the test runs its ticks (Engine::runTicks).
  void startTestSong(uint16_t rowTicks = 100);

  // The characters of a screen row (code page 437) and of a part of it.
  std::string row(int r) const { return screen.rowText(r); }
  // A row as the display shows it (a window over the screen included), as UTF-8.
  std::string shownRow(int r) const;
  std::string text(int r, int column, int length) const { return screen.text(r, column, length); }
};

}  // namespace rux
