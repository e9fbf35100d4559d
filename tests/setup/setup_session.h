#pragma once
// A whole editor on the headless display, with the SetUp operations registered: tests script
// keys, run the real main loop and look at the configuration, the module and the screen.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/input_wait.h"
#include "editor/editor_dialog.h"
#include "editor/main_loop.h"
#include "editor/play_view.h"
#include "engine/play_control.h"
#include "model/pattern_storage.h"
#include "platform/headless_display.h"
#include "setup/setup_operations.h"
// The stand-ins for the MIDI interface and the sound card that the editor's tests use.
#include "../editor/editor_harness.h"

namespace rux {

struct SetupSession {
  explicit SetupSession(Paragraph arenaTop = 20000) : module(1, arenaTop), engine(module.arena) {
    registerEditorOperations(operations);
    registerSetupOperations(operations);
    editor.play = &play;
  }

  Module module;
  Engine engine;
  ConfigBlock config = ConfigBlock::shipped();
  EditorState state;
  Screen screen;
  HeadlessDisplay display;
  OperationTable operations;
  Editor editor{module, engine, config, state, screen, display, operations};
  EditorDialog dialog{editor};
  EditorCursor cursor{editor};
  NoMidiInterface midi;
  TestTicks ticks;
  PlayControl play{{module, engine, config, state, dialog, cursor, midi, ticks}};

  // What the screen showed each time the script ran out; the last is what RUX showed before
  // it left (and cleared the screen).
  std::vector<std::vector<std::string>> idleScreens;
  std::vector<std::string> finalRows;
  std::vector<uint8_t> finalCells;
  // Steps run when the script runs out, one each time: they may script more input.
  std::deque<std::function<void(SetupSession&)>> whenIdle;

  void key(uint8_t character) { display.pushCharacter(character); }
  void scan(uint8_t code) { display.pushScan(code); }
  void type(const std::string& text) { display.pushText(text); }
  // A prompt's default cleared, the answer typed and confirmed.
  void answer(const std::string& text) {
    key(KEY_CTRL_X);
    type(text);
    key(KEY_ENTER);
  }
  // Opens pulldown menu 1..6 with its key and chooses item n.
  void menuItem(int menu, int item) {
    scan(uint8_t(SCAN_F4 + menu - 1));
    scan(SCAN_HOME);
    for (int i = 1; i < item; ++i) scan(SCAN_DOWN);
    key(KEY_ENTER);
  }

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
