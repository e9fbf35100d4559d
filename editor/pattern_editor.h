#pragma once
// The pattern editor (notes mode): the cursor moves over the rows of currentPattern, and
// typed keys change the NoteEvent under it field by field. Typing a note on the endRow
// appends a row, so a pattern grows as the user writes downward. These functions change the
// module and the editor state only; the caller holds the engine lock around the ones that
// write rows, and shows the refusal they return.
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

inline constexpr std::string_view OUT_OF_MEMORY_TEXT = "Out of memory!";
inline constexpr std::string_view DELETE_WHILE_PLAYING_TEXT = "Can't delete while playing!";

// The pattern row under the note cursor (topRow + cursorLine − 1).
inline int cursorRow(const EditorState& state) { return state.topRow + state.cursorLine - 1; }

// A note byte that names a note: octaves 1 to 9 (any low nibble).
inline bool isNoteByte(uint8_t note) { return note >= 16 && note <= 159; }

// The cursor stop a cell (0..13) of a track's field belongs to: the stop on it, or for a blank
// cell the stop before it.
int noteColumnAtFieldCell(int cell);

void notesCursorUp(EditorState& state);
void notesCursorDown(EditorState& state, const Module& module);
void notesCursorLeft(EditorState& state);
void notesCursorRight(EditorState& state);
// Home and End: the first row, and the endRow.
void notesCursorFirstRow(EditorState& state);
void notesCursorEndRow(EditorState& state, const Module& module);

// How the note column reads keys: RUX's letters (note names, sharps and octave digits), or
// piano keys, where two rows of the keyboard are two octaves from the current octave, a note
// takes the current sample, and a note or mark moves the cursor down by the edit step.
struct NoteKeyboard {
  bool piano = false;
  int octave = ConfigBlock::DEFAULT_OCTAVE;
  int editStep = ConfigBlock::DEFAULT_EDIT_STEP;
  uint8_t sample = 0;
};
// The keyboard the configuration chooses, with the slot under the sample-name cursor.
NoteKeyboard noteKeyboard(const ConfigBlock& config, const EditorState& state);

// What one key does to one event in notes mode, before it reaches the pattern.
struct NoteKeyEffect {
  bool accepted = false;  // false: the key is ignored, nothing changes
  NoteEvent event;
  int column = COLUMN_NOTE;  // noteColumn afterwards
  bool grow = false;         // end-row growth follows
  bool down = false;         // cursorDown follows
  bool right = false;        // cursorRight follows (column is then the column before the move)
  int steps = 0;             // piano keys: cursorDown this many times, growing the pattern
  // The event then holds a note the key made or changed (a note letter, a sharp added or
  // taken away, an octave, the sample number of a cell with a note): it is heard
  // (previewTypedNote, editing_operations.h).
  bool heard = false;
};
NoteKeyEffect noteKeyEffect(const NoteEvent& event, int column, uint8_t key, const NoteKeyboard& keyboard = {});

// A cell of the current pattern.
struct PatternCell {
  int track = 0;  // 0..3
  int row = 0;
};
// The cell where a key in notes mode makes a note to hear (NoteKeyEffect::heard): the cell
// under the cursor before the key moves it; nothing for other keys and modes.
std::optional<PatternCell> cellToHear(const Module& module, const EditorState& state, uint8_t key,
                                      const NoteKeyboard& keyboard = {});

// typeCharacter in notes mode (a cursor found beyond the endRow is brought back instead). Returns the refusal to show
// ("Out of memory!") or an empty text; the typed note stays in the endRow when the pattern cannot grow.
std::string_view typeNoteKey(Module& module, EditorState& state, uint8_t key, const NoteKeyboard& keyboard = {});

// End-row growth: when the cursor row is the endRow, appends a row behind it.
std::string_view growAtEndRow(Module& module, EditorState& state);

// The row-delete key: removes the cursor row (never the endRow) and moves the cursor up.
std::string_view deleteRowAtCursor(Module& module, EditorState& state, bool playing);

// Brings the view back inside currentPattern after it became shorter (the cursor keeps its
// row when that row is still there).
void fitViewToPattern(EditorState& state, const Module& module);

}  // namespace rux
