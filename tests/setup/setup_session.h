#pragma once
// The editor rig with the SetUp operations registered: tests script keys, run the real main
// loop and look at the configuration, the module and the screen.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "editor/input_wait.h"
#include "editor/main_loop.h"
#include "model/pattern_storage.h"
#include "setup/setup_operations.h"
#include "tests/support/editor_rig.h"

namespace rux {

struct SetupSession : test::EditorRig {
  explicit SetupSession(Paragraph arenaTop = 20000) : EditorRig(arenaTop) { registerSetupOperations(operations); }

  // What the screen showed each time the script ran out; the last is what RUX showed before
  // it left (and cleared the screen).
  std::vector<std::vector<std::string>> idleScreens;
  std::vector<std::string> finalRows;
  std::vector<uint8_t> finalCells;
  // Steps run when the script runs out, one each time: they may script more input.
  std::deque<std::function<void(SetupSession&)>> whenIdle;

  // Plays a song of 16 empty rows again and again, as Play repeat starts it; the tests run
  // no ticks, so it stays at its start.
  void startSong() {
    ASSERT_TRUE(insertRows(module, 1, 0, 16));
    ASSERT_EQ(play.startPlay(1, 0), PlayStart::PLAYING);
  }

  // Runs the editor until the script runs out.
  void run() {
    display.setIdleHook([this](HeadlessDisplay& d) {
      finalCells = d.lastText();
      finalRows.clear();
      for (int r = 0; r < SCREEN_ROWS; ++r) finalRows.push_back(d.row(r));
      idleScreens.push_back(finalRows);
      if (whenIdle.empty()) return false;
      auto step = std::move(whenIdle.front());
      whenIdle.pop_front();
      step(*this);
      return true;
    });
    runEditor(editor);
  }
  std::string finalRow(int r) const { return r < int(finalRows.size()) ? finalRows[r] : std::string(); }
  uint8_t finalAttribute(int row, int column) const { return finalCells[std::size_t(row * 80 + column) * 2 + 1]; }
};

}  // namespace rux
