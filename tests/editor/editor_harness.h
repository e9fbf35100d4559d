#pragma once
// The editor on the headless display, for tests that drive the real main loop with scripted
// keys and look at the screen.
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/play_view.h"
#include "editor/operation_table.h"
#include "editor/screen.h"
#include "engine/engine.h"
#include "engine/play_control.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "platform/headless_display.h"

namespace rux {

// No MIDI interface answers in the editor tests.
class NoMidiInterface : public MidiControl {
 public:
  bool midiReady() const override { return false; }
  bool makeMidiReady() override { return false; }
  void sendByte(uint8_t) override {}
  void flushInput() override {}
  bool akaiDump(const Module&, uint16_t, bool, UserDialog&) override { return false; }
};

// The tests run the engine's ticks themselves (Engine::runTicks), in place of the sound card.
class TestTicks : public PlaybackDriver {
 public:
  void prepare() override {}
  void run() override {}
  void halt() override {}
};

struct EditorHarness {
  explicit EditorHarness(bool egaLayout = false);

  // Runs the main loop until the script is used up (the editor stays entered), then shows
  // the last painted screen.
  void run();
  // Runs the main loop over a series of scripts: each step pushes input; when the editor has
  // used it up and waits, the screen is kept and the next step runs. Returns the screens.
  std::vector<Screen> runSteps(const std::vector<std::function<void()>>& steps);
  // Keys for the script.
  void type(std::string_view text) { display.pushText(text); }
  void press(uint8_t scan) { display.pushScan(scan); }
  void key(uint8_t character) { display.pushCharacter(character); }
  void click(int row, int column) { display.pushClick(row, column); }

  // The characters of a screen row (code page 437) and of a part of it.
  std::string row(int r) const { return screen.rowText(r); }
  std::string text(int r, int column, int length) const { return screen.text(r, column, length); }

  Module module;
  Engine engine{module.arena};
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
};

}  // namespace rux
