#pragma once
// The whole editor on the headless display, with stand-ins for the MIDI interface and the
// sound card: tests script keys, run the real main loop and look at the module, the
// configuration and the screen.
#include <string>
#include <string_view>

#include "editor/editor.h"
#include "editor/editor_dialog.h"
#include "editor/operation_table.h"
#include "editor/play_view.h"
#include "editor/screen.h"
#include "engine/engine.h"
#include "engine/play_control.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "platform/audio_devices.h"
#include "platform/headless_display.h"
#include "platform/sndfile_reader.h"

namespace rux::test {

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

// The editor's parts, its operations registered and play control attached.
struct EditorRig {
  explicit EditorRig(Paragraph arenaTop = MemoryArena::DEFAULT_TOP);
  EditorRig(const EditorRig&) = delete;
  EditorRig& operator=(const EditorRig&) = delete;

  // Input for the script.
  void type(std::string_view text) { display.pushText(text); }
  void key(uint8_t character) { display.pushCharacter(character); }
  void scan(uint8_t code) { display.pushScan(code); }
  void click(int row, int column) { display.pushClick(row, column); }
  // Opens the pulldown menu of a function key (SCAN_F4..SCAN_F9) and chooses item 1...
  void menuItem(uint8_t menuKey, int item);
  // Empties the field being edited, types the text and takes it with Enter.
  void answer(std::string_view text);
  void answer(int value) { answer(std::to_string(value)); }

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
  SndfileReader soundFiles;
  AudioDevices renderDevices;
  PlayControl play{{module, engine, config, state, dialog, cursor, midi, ticks}};
};

}  // namespace rux::test
