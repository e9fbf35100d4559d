#pragma once
// Every operation a key or a menu item starts, by name. Each subsystem defines its own
// operations in its own registration function; a key or item whose operation is not defined
// does nothing.
//
// Undo comes with every operation without a line of its own: the main loop runs each key and
// menu item as a command (runCommand, editor/undo_commands.h), which notes where the cursor
// is, runs the operation, and records an undo step when the song, IHertz, Arrange or Link
// came out different, named by the operation's menu item (an operation may name its change
// more exactly with nameChange). What undo needs beyond that is said where the operation is
// defined, in its OperationRules: the refusal it gives while a song plays (its undo and redo
// are refused alike), whether it stops the song first, and whether it replaces the whole
// song, so that a changed song is offered to be saved first.
#include <array>
#include <cstdint>
#include <string_view>

namespace rux {

struct Editor;

enum class Operation : uint8_t {
  // ---- main loop and menus
  EXIT,
  TOGGLE_TRACE,
  TOGGLE_TRACK_1,
  TOGGLE_TRACK_2,
  TOGGLE_TRACK_3,
  TOGGLE_TRACK_4,
  OPEN_CURRENT_MENU,
  OPEN_FILE_MENU,
  OPEN_PLAY_MENU,
  OPEN_EDIT_MENU,
  OPEN_SAMPLES_MENU,
  OPEN_OPTIONS_MENU,
  OPEN_SETUP_MENU,
  ESCAPE,           // Esc: a marked block goes; without one, the menu used last opens
  SHOW_KEY_HELP,    // Alt-/: the keys of the mode the cursor is in
  NEXT_LOWER_PART,  // Alt-Z: a compact screen's lower part, the pattern or one of the boxes
  // ---- play control
  PLAY_SONG,
  PLAY_PATTERN,
  PLAY_REPEAT,
  PLAY_SCOPE,
  STOP_PLAY,
  PLAY_SONG_FROM_CURSOR,     // the song from the cursor's row and order position
  PLAY_PATTERN_FROM_CURSOR,  // the pattern from the cursor's row
  PLAY_CURSOR_ROW,           // the row under the cursor, all four tracks
  TOGGLE_RECORD,             // notes typed while the song plays go into the played row
  // ---- pattern, order and name editors (the key being dispatched is Editor::key)
  TYPE_CHARACTER,
  DELETE_ROW_AT_CURSOR,
  CARRIAGE_RETURN,
  NEXT_FIELD,
  CURSOR_UP,
  CURSOR_DOWN,
  CURSOR_LEFT,
  CURSOR_RIGHT,
  CURSOR_PAGE_UP,
  CURSOR_PAGE_DOWN,
  CURSOR_HOME,
  CURSOR_END,
  EDIT_NOTES,
  EDIT_ORDERS,
  EDIT_NAMES,
  SHOW_EDIT_CURSOR,
  HIDE_EDIT_CURSOR,
  // ---- piano keys in the note column (Alt-K), their octave, edit step and sample
  TOGGLE_PIANO_KEYS,
  OCTAVE_DOWN,
  OCTAVE_UP,
  EDIT_STEP_DOWN,
  EDIT_STEP_UP,
  PREVIOUS_SAMPLE,
  NEXT_SAMPLE,
  // ---- marking (Shift with the cursor keys, Alt-D and Alt-E), the clipboard and the block's
  // operations (editor/block_operations.cpp)
  MARK_UP,
  MARK_DOWN,
  MARK_LEFT,
  MARK_RIGHT,
  MARK_PAGE_UP,
  MARK_PAGE_DOWN,
  MARK_HOME,
  MARK_END,
  MARK_BLOCK_START,
  MARK_BLOCK_END,
  COPY_BLOCK,
  CUT_BLOCK,
  PASTE_BLOCK,
  MIX_PASTE_BLOCK,
  CLEAR_BLOCK,
  TRANSPOSE_UP,
  TRANSPOSE_DOWN,
  TRANSPOSE_OCTAVE_UP,
  TRANSPOSE_OCTAVE_DOWN,
  SET_BLOCK_SAMPLE,
  SCALE_BLOCK_VOLUMES,
  INTERPOLATE_BLOCK,
  // ---- block operations and song options
  SET_PATTERN_LENGTH,
  COPY_ROWS,
  DELETE_ROW_RANGE,
  CLEAR_ROWS,
  CLEAR_ALL,
  NEXT_PATTERN,
  PREVIOUS_PATTERN,
  TOGGLE_ARRANGE,
  TOGGLE_LINK,
  SET_SIGNATURE,
  SET_SONG_NAME,
  SET_VOLUME,
  SET_TEMPO,
  // ---- files and views
  LOAD_MODULE,
  LOAD_SONG,
  LOAD_PATTERN,
  IMPORT_STM,
  IMPORT_MTM,
  IMPORT_MOD,
  SAVE_MODULE,
  SAVE_SONG,
  SAVE_PATTERN,
  SAVE_MOD,
  LOAD_SAMPLES,
  SAVE_SAMPLES,
  RENDER_SONG,  // Alt-R: the song as a WAV file
  SHOW_PROGRAMS,
  SHOW_MEMORY_VIEW,
  // ---- setup and system
  SHELL,
  BOSS_KEY,
  DIRECTORIES_DIALOG,
  OUTPUT_DIALOG,
  SB_ADDRESS_DIALOG,
  PHERTZ_DIALOG,
  IHERTZ_DIALOG,
  COLOUR_DIALOG,
  SAVE_CONFIG,
  EXPORT_CONFIG,  // Ctrl+PrtSc: RUX.CFG in the current directory
  // ---- undo
  UNDO,  // Ctrl+Z
  REDO,  // Ctrl+Y
  COUNT
};

using OperationFunction = void (*)(Editor&);

// What the main loop needs to know of an operation besides running it (see above).
struct OperationRules {
  // The message the operation refuses with while a song plays; empty: it runs while playing.
  std::string_view playingRefusal = {};
  // The operation stops the song before it changes anything.
  bool stopsPlay = false;
  // The operation replaces the whole song or leaves RUX: a changed song is offered to be
  // saved first.
  bool replacesSong = false;
};

class OperationTable {
 public:
  void define(Operation op, OperationFunction function, OperationRules rules = {}) {
    functions_[index(op)] = function;
    rules_[index(op)] = rules;
  }
  bool defined(Operation op) const { return functions_[index(op)] != nullptr; }
  const OperationRules& rules(Operation op) const { return rules_[index(op)]; }
  // Runs the operation; an operation nobody has defined does nothing.
  void run(Operation op, Editor& editor) const {
    if (OperationFunction f = functions_[index(op)]) f(editor);
  }

 private:
  static std::size_t index(Operation op) { return std::size_t(op); }
  std::array<OperationFunction, std::size_t(Operation::COUNT)> functions_{};
  std::array<OperationRules, std::size_t(Operation::COUNT)> rules_{};
};

// The registration functions, one per subsystem; each defines the operations it implements.
void registerMainLoopOperations(OperationTable& table);  // editor/main_loop_operations.cpp
void registerPlayOperations(OperationTable& table);      // editor/play_operations.cpp
void registerEditingOperations(OperationTable& table);   // editor/editing_operations.cpp
void registerFileOperations(OperationTable& table);      // editor/file_operations.cpp
void registerUndoOperations(OperationTable& table);      // editor/undo_commands.cpp
void registerPianoKeyOperations(OperationTable& table);  // editor/piano_keys.cpp
void registerBlockOperations(OperationTable& table);     // editor/block_operations.cpp
// All of editor/ at once (the setup subsystem registers its own, setup/setup_operations.h).
void registerEditorOperations(OperationTable& table);

}  // namespace rux
