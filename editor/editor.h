#pragma once
// What every editor operation works on: the module, the engine, the configuration, the editor
// state, the screen and the display, bundled once by whoever runs the editor.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "editor/block_mark.h"
#include "editor/edit_history.h"
#include "editor/operation_table.h"
#include "editor/scope.h"
#include "editor/screen.h"
#include "engine/engine.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "platform/device_frames.h"
#include "platform/display.h"
#include "platform/sound_file_reader.h"

namespace rux {

class PlayControl;

struct Editor {
  Editor(Module& module, Engine& engine, ConfigBlock& config, EditorState& state, Screen& screen, Display& display,
         const OperationTable& operations)
      : module(module),
        engine(engine),
        config(config),
        state(state),
        screen(screen),
        display(display),
        operations(operations) {}
  Editor(const Editor&) = delete;
  Editor& operator=(const Editor&) = delete;

  Module& module;
  Engine& engine;
  ConfigBlock& config;
  EditorState& state;
  Screen& screen;
  Display& display;
  const OperationTable& operations;

  // Play control (the play commands and their checks); none in tests that do not play.
  PlayControl* play = nullptr;
  // The platform's parts for sound files, given by whoever runs the editor: the reader of
  // Load samples, and the device models Render makes the song's frames with.
  const SoundFileReader* soundFiles = nullptr;
  DeviceFrames* renderDevices = nullptr;
  // The scope's last points, kept from one Play scope to the next.
  ScopeTrace scopeTrace;

  // Where Save config writes the configuration block.
  std::filesystem::path configFile;

  // The undo steps, the command being run and what was last loaded or saved.
  EditHistory history;
  // The text of the message line under the pattern window (editor/message_line.h).
  std::string messageLine;

  // The marked block, what the screen shows of it, and the clipboard (editor/block_mark.h).
  // None of them is part of the song: undo leaves them, loads keep the clipboard.
  BlockMark mark;
  BlockShown blockView;
  Clipboard clipboard;

  // The key being dispatched: the character, or the scan code of an extended key.
  uint8_t key = 0;
  // Where the last mouse press was (640 × 400 grid), or the release that ended a drag; and
  // where the button went down, until it is let go.
  MousePress lastPress;
  std::optional<MousePress> buttonDown;
  // The scan code of an extended key, returned by the next readKey.
  uint8_t pendingScan = 0;
  // The display reported that no more input will come: RUX leaves.
  bool inputEnded = false;
  // The editor screen is on the display (not the 25-line screen, the scope or the shell's).
  bool editorScreenShown = false;
  // A window that lays itself out for the screen's rows (the key help) draws itself again with
  // this when the terminal changes size while it is open.
  std::function<void()> windowRedraw;
  // The open window scrolls with the mouse wheel (a file list): its turns reach it as mouse
  // events, where other windows get no mouse events at all.
  bool windowTakesWheel = false;

  void run(Operation op) { operations.run(op, *this); }
};

}  // namespace rux
