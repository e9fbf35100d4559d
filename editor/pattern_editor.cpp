/*
 * Edits one pattern cell by cell and keeps the cursor and view inside it. A key is first worked
 * out on a copy of the event, giving a NoteKeyEffect that holds the new event and says how the
 * cursor moves and whether the pattern may grow; typeNoteKey then stores the event and carries out
 * those moves. Because the first half changes nothing, cellToHear can ask it beforehand whether
 * the key will make a sound. The pattern's rows value is also the index of its end row, so the
 * cursor may stand on rows but not beyond it. Functions that can refuse return the text to show,
 * or an empty one.
 */
#include "editor/pattern_editor.h"

#include <array>

#include "editor/name_editor.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"

namespace rux {

namespace {

// The cursor's stops in a track field: note, sharp, octave, sample, effect, parameter,
// volume; Left and Right go round them within the track.
constexpr std::array<int, 10> NOTE_COLUMNS{
    COLUMN_NOTE,   COLUMN_SHARP,          COLUMN_OCTAVE,        COLUMN_SAMPLE_HIGH, COLUMN_SAMPLE_LOW,
    COLUMN_EFFECT, COLUMN_PARAMETER_HIGH, COLUMN_PARAMETER_LOW, COLUMN_VOLUME_HIGH, COLUMN_VOLUME_LOW};

int columnIndex(int column) {
  for (std::size_t i = 0; i < NOTE_COLUMNS.size(); ++i)
    if (NOTE_COLUMNS[i] == column) return int(i);
  // A column that is not a stop counts as the note column, so Left and Right bring the cursor back
  // onto a stop.
  return 0;
}

// The order carries meaning: the first seven places index LETTER_SEMITONES, which is why
// noteFieldKey tests for a place below 7. There is no 0, so an octave digit is 1 to 9.
constexpr std::string_view NOTE_KEYS = "CDEFGAB*.- #123456789";
constexpr std::array<uint8_t, 7> LETTER_SEMITONES{0, 2, 4, 5, 7, 9, 11};
// The place of a digit in this string is its value.
constexpr std::string_view HEX_KEYS = "0123456789ABCDEF";
constexpr uint8_t LOUDEST = 0x40;
// A letter typed over a mark or nothing gives a note of this octave.
constexpr uint8_t TYPED_OCTAVE = 4;

uint8_t upperCase(uint8_t key) { return key >= 'a' && key <= 'z' ? uint8_t(key - 32) : key; }

int keyPosition(std::string_view keys, uint8_t key) {
  auto at = keys.find(char(key));
  return at == std::string_view::npos ? -1 : int(at);
}

NoteKeyEffect accept(const NoteEvent& e, int column) {
  NoteKeyEffect effect;
  effect.accepted = true;
  effect.event = e;
  effect.column = column;
  return effect;
}

// The column passed on is the one before the move; typeNoteKey stores it and then steps right from
// there.
NoteKeyEffect acceptAndRight(const NoteEvent& e, int column) {
  NoteKeyEffect effect = accept(e, column);
  effect.right = true;
  return effect;
}

uint8_t withoutSharp(uint8_t semitone) {
  // Below 5 the sharps are the odd semitones 1 and 3, so clearing the lowest bit is enough. From 5
  // on the parity turns round, and the sharps are 6, 8 and 10.
  if (semitone < 5) return uint8_t(semitone & ~1u);
  if (semitone == 6 || semitone == 8 || semitone == 10) return uint8_t(semitone - 1);
  return semitone;
}

// The cursor's exact column is not asked for: a letter, sharp or octave digit works on any of the
// three note stops and puts the cursor on the stop that follows its own part.
NoteKeyEffect noteFieldKey(NoteEvent e, uint8_t key) {
  int at = keyPosition(NOTE_KEYS, key);
  uint8_t note = e.note();
  uint8_t semitone = noteSemitone(note);
  if (at < 0) return {};
  if (at < 7) {
    // The old octave is kept, so E typed over a D of octave 5 gives E of octave 5. If the cell
    // held a mark or nothing, the result is no note byte and TYPED_OCTAVE is used.
    uint8_t typed = noteOf(noteOctave(note), LETTER_SEMITONES[at]);
    e.setNote(isNoteByte(typed) ? typed : noteOf(TYPED_OCTAVE, LETTER_SEMITONES[at]));
    NoteKeyEffect effect = accept(e, COLUMN_SHARP);
    effect.grow = true;
    effect.heard = true;
    return effect;
  }
  // This mark replaces the whole event, sample, effect and volume included, whereas '.' and '-'
  // below change the note alone. It neither moves the cursor nor grows the pattern.
  if (key == '*') return accept(NoteEvent::of({NOTE_END, 0, 0, 0, 0}), COLUMN_NOTE);
  if (key == '.' || key == '-') {
    e.setNote(key == '.' ? NOTE_NONE : NOTE_OFF);
    NoteKeyEffect effect = accept(e, COLUMN_NOTE);
    effect.grow = true;
    effect.down = true;
    return effect;
  }
  // The remaining keys alter a note that is there; on a mark or an empty cell they are ignored.
  if (!isNoteByte(note)) return {};
  if (key == ' ') {
    e.setNote(noteOf(noteOctave(note), withoutSharp(semitone)));
    NoteKeyEffect effect = accept(e, COLUMN_OCTAVE);
    // A blank typed on a natural note just moves the cursor on, with nothing new to hear.
    effect.heard = e.note() != note;
    return effect;
  }
  if (key == '#') {
    // These are C, D, F, G and A. E and B have no sharp, and a note that is already sharp is
    // refused rather than raised again.
    if (semitone != 0 && semitone != 2 && semitone != 5 && semitone != 7 && semitone != 9) return {};
    e.setNote(uint8_t(note + 1));
    NoteKeyEffect effect = accept(e, COLUMN_OCTAVE);
    effect.heard = true;
    return effect;
  }
  e.setNote(noteOf(uint8_t(key - '0'), semitone));
  NoteKeyEffect effect = accept(e, COLUMN_SAMPLE_HIGH);
  effect.heard = true;
  return effect;
}

// Piano keys: the lower row from Z is the current octave, the upper row from Q the next one,
// and I 9 O 0 P go on into the octave above that.
constexpr std::string_view PIANO_KEYS = "ZSXDCVGBHNJMQ2W3ER5T6Y7UI9O0P";
constexpr int SEMITONES = 12;

// A note from a piano key: current octave and sample; the cell keeps its volume, except the
// volume 0 of a cell '*' emptied, which would not be heard.
NoteKeyEffect pianoNote(NoteEvent e, int at, const NoteKeyboard& keyboard) {
  // With octave 4, W is at place 14: 14 / 12 adds one octave and 14 % 12 is semitone 2, giving D
  // of octave 5. With octave 9 the upper row would need octave 10, which is no note byte, so those
  // keys are ignored.
  const uint8_t typed = noteOf(uint8_t(keyboard.octave + at / SEMITONES), uint8_t(at % SEMITONES));
  if (!isNoteByte(typed)) return {};
  // This must be read before setNote, after which the cell has a note.
  const bool emptied = !isNoteByte(e.note()) && e.volume() == 0;
  e.setNote(typed);
  e.setSample(keyboard.sample);
  if (emptied) e.setVolume(NORMAL_VOLUME);
  NoteKeyEffect effect = accept(e, COLUMN_NOTE);
  effect.grow = true;
  effect.heard = true;
  return effect;
}

// The note field with piano keys: notes, and the marks '.', '-', '*' as with the letters;
// each moves the cursor down by the edit step instead of along the field.
NoteKeyEffect pianoFieldKey(const NoteEvent& e, uint8_t key, const NoteKeyboard& keyboard) {
  NoteKeyEffect effect;
  const int at = keyPosition(PIANO_KEYS, key);
  if (at >= 0) {
    effect = pianoNote(e, at, keyboard);
  } else if (key == '.' || key == '-' || key == '*') {
    effect = noteFieldKey(e, key);
    // The edit step does the moving here; leaving this set would take the cursor one row too far.
    effect.down = false;
  }
  if (effect.accepted) effect.steps = keyboard.editStep;
  return effect;
}

NoteKeyEffect sampleFieldKey(NoteEvent e, int column, uint8_t key) {
  int v = keyPosition(HEX_KEYS, key);
  if (v < 0) return {};
  // Two hex digits: the high one is 0 or 1.
  uint8_t sample = e.sample();
  // Each digit replaces its own part: sample 0x05 becomes 0x15 with 1 in the high column, then
  // 0x1A with A in the low one. The result stays within 0 to 31.
  if (column == COLUMN_SAMPLE_LOW) {
    e.setSample(uint8_t((sample & 0x10) | v));
  } else {
    if (v > 1) return {};
    e.setSample(uint8_t((sample & 0x0F) | (v << 4)));
  }
  NoteKeyEffect effect = acceptAndRight(e, column);
  effect.heard = isNoteByte(e.note());
  return effect;
}

NoteKeyEffect effectFieldKey(NoteEvent e, int column, uint8_t key) {
  // The effect number is the letter's place in EFFECT_LETTERS.
  int v = keyPosition(EFFECT_LETTERS, key);
  if (v < 0) return {};
  e.setEffect(uint8_t(v));
  return acceptAndRight(e, column);
}

NoteKeyEffect parameterFieldKey(NoteEvent e, int column, uint8_t key) {
  int v = keyPosition(HEX_KEYS, key);
  if (v < 0) return {};
  uint8_t p = e.parameter();
  e.setParameter(column == COLUMN_PARAMETER_HIGH ? uint8_t((p & 0x0F) | (v << 4)) : uint8_t((p & 0xF0) | v));
  return acceptAndRight(e, column);
}

NoteKeyEffect volumeFieldKey(NoteEvent e, int column, uint8_t key) {
  int v = keyPosition(HEX_KEYS, key);
  if (v < 0) return {};
  int old = e.volume();
  int volume = column == COLUMN_VOLUME_HIGH ? (old & 0x0F) | (v << 4) : (old & 0xF0) | v;
  // Volume 0 cannot be typed: 0 in the high column of 0x30 gives 1. The limit is tested on the
  // combined value, so 4 typed over the 2 of 0x25 would make 0x45 and is refused until the low
  // digit is 0.
  if (volume == 0) volume = 1;
  if (volume > LOUDEST) return {};
  e.setVolume(uint8_t(volume));
  return acceptAndRight(e, column);
}

void markRowsChanged(EditorState& state) { state.refreshMask |= REFRESH_PATTERN; }

// A cursor left beyond the endRow (by whatever moved the view) would write into the next
// pattern: it is brought back first and the key does nothing.
bool cursorOutsidePattern(EditorState& state, const Module& module) {
  if (cursorRow(state) <= module.patterns[state.currentPattern].rows) return false;
  fitViewToPattern(state, module);
  return true;
}

// The edit step of piano keys. A note or mark typed on the endRow grows the pattern, and each
// step that leaves the new endRow appends a row first, so that a growing pattern gets the
// empty rows between the notes; typed above the endRow, the steps stop on it.
std::string_view stepDown(Module& module, EditorState& state, const NoteKeyEffect& effect, bool typedOnEndRow) {
  for (int i = 0; i < effect.steps; ++i) {
    // The first step needs no row of its own, as typeNoteKey has already grown the pattern once.
    // Typed on end row 64 with a step of 3, the note gets row 65 there and rows 66 and 67 here,
    // and the cursor ends on 67.
    if (i > 0 && effect.grow && typedOnEndRow) {
      std::string_view refusal = growAtEndRow(module, state);
      if (!refusal.empty()) return refusal;
    }
    notesCursorDown(state, module);
  }
  return {};
}

}  // namespace

int noteColumnAtFieldCell(int cell) {
  int column = NOTE_COLUMNS.front();
  // Stops count from 1 and cells from 0, hence the + 1. The last stop not beyond the cell wins,
  // which relies on NOTE_COLUMNS being in ascending order.
  for (int stop : NOTE_COLUMNS)
    if (stop <= cell + 1) column = stop;
  return column;
}

void notesCursorUp(EditorState& state) {
  if (state.cursorLine > 1) {
    --state.cursorLine;
    state.refreshMask |= REFRESH_ROW_NUMBER;
  } else if (state.topRow > 0) {
    --state.topRow;
    state.refreshMask |= REFRESH_PATTERN | REFRESH_ROW_NUMBER;
  }
}

void notesCursorDown(EditorState& state, const Module& module) {
  int rows = module.patterns[state.currentPattern].rows;
  if (state.cursorLine < state.patternLines && state.cursorLine < rows + 1) {
    ++state.cursorLine;
    state.refreshMask |= REFRESH_ROW_NUMBER;
  } else if (state.topRow < rows - (state.patternLines - 1)) {
    ++state.topRow;
    state.refreshMask |= REFRESH_PATTERN | REFRESH_ROW_NUMBER;
  }
}

void notesCursorLeft(EditorState& state) {
  int i = columnIndex(state.noteColumn);
  // Adding the size before taking 1 away keeps the index from going below zero: from the note stop
  // it goes to 9, the low volume digit.
  state.noteColumn = NOTE_COLUMNS[(i + NOTE_COLUMNS.size() - 1) % NOTE_COLUMNS.size()];
}

void notesCursorRight(EditorState& state) {
  int i = columnIndex(state.noteColumn);
  state.noteColumn = NOTE_COLUMNS[(i + 1) % NOTE_COLUMNS.size()];
}

void notesCursorFirstRow(EditorState& state) {
  state.topRow = 0;
  state.cursorLine = 1;
  state.refreshMask |= REFRESH_PATTERN | REFRESH_ROW_NUMBER;
}

void notesCursorEndRow(EditorState& state, const Module& module) {
  const int rows = module.patterns[state.currentPattern].rows;
  // Top and line together first name the end row itself; fitViewTo then pulls the view back so
  // that the window is filled.
  state.topRow = rows;
  state.cursorLine = 1;
  state.fitViewTo(rows);
  state.refreshMask |= REFRESH_PATTERN | REFRESH_ROW_NUMBER;
}

NoteKeyboard noteKeyboard(const ConfigBlock& config, const EditorState& state) {
  // The sample-name cursor doubles as the choice of sample for piano keys.
  return {config.pianoKeys(), config.pianoOctave(), config.editStep(), uint8_t(nameSlot(state))};
}

NoteKeyEffect noteKeyEffect(const NoteEvent& event, int column, uint8_t key, const NoteKeyboard& keyboard) {
  // The field functions compare with capitals alone, so this has to come first. The tests below
  // rely on the column constants rising from note to volume.
  key = upperCase(key);
  if (column <= COLUMN_OCTAVE) return keyboard.piano ? pianoFieldKey(event, key, keyboard) : noteFieldKey(event, key);
  if (column <= COLUMN_SAMPLE_LOW) return sampleFieldKey(event, column, key);
  if (column == COLUMN_EFFECT) return effectFieldKey(event, column, key);
  if (column <= COLUMN_PARAMETER_LOW) return parameterFieldKey(event, column, key);
  return volumeFieldKey(event, column, key);
}

std::optional<PatternCell> cellToHear(const Module& module, const EditorState& state, uint8_t key,
                                      const NoteKeyboard& keyboard) {
  if (state.editMode != EDIT_NOTES) return std::nullopt;
  const int row = cursorRow(state);
  if (row < 0 || row > module.patterns[state.currentPattern].rows) return std::nullopt;
  // The event is read as it stands before the key, so this must be called before typeNoteKey
  // stores the result and moves the cursor.
  const NoteEvent event = module.event(state.currentPattern, uint32_t(row), state.trackCursor);
  if (!noteKeyEffect(event, state.noteColumn, key, keyboard).heard) return std::nullopt;
  return PatternCell{state.trackCursor, row};
}

std::string_view typeNoteKey(Module& module, EditorState& state, uint8_t key, const NoteKeyboard& keyboard) {
  if (cursorOutsidePattern(state, module)) return {};
  int pattern = state.currentPattern;
  uint32_t row = uint32_t(cursorRow(state));
  NoteKeyEffect effect = noteKeyEffect(module.event(pattern, row, state.trackCursor), state.noteColumn, key, keyboard);
  if (!effect.accepted) return {};
  // This has to be noted before growth, which makes the cursor's row an ordinary one and would
  // hide that the note was typed at the end.
  const bool onEndRow = row >= module.patterns[pattern].rows;
  module.setEvent(pattern, row, state.trackCursor, effect.event);
  state.noteColumn = effect.column;
  markRowsChanged(state);
  // Growth comes before the moves, so that the cursor has a row to go down to. A refusal returns
  // at once and leaves the cursor on the row just written.
  if (effect.grow) {
    std::string_view refusal = growAtEndRow(module, state);
    if (!refusal.empty()) return refusal;
  }
  if (effect.down) notesCursorDown(state, module);
  if (effect.right) notesCursorRight(state);
  return stepDown(module, state, effect, onEndRow);
}

std::string_view growAtEndRow(Module& module, EditorState& state) {
  int pattern = state.currentPattern;
  uint32_t rows = module.patterns[pattern].rows;
  // Above the end row there is nothing to do, and the empty text counts as success, so callers
  // need not check the row themselves.
  if (uint32_t(cursorRow(state)) < rows) return {};
  // Room is asked for first, and insertRows is not tried without it; a failure of either gives the
  // same message.
  if (!roomToGrow(module, 1) || !insertRows(module, pattern, rows + 1, 1)) return OUT_OF_MEMORY_TEXT;
  state.refreshMask |= REFRESH_PATTERN | REFRESH_LENGTH | REFRESH_FREE_MEMORY;
  return {};
}

std::string_view deleteRowAtCursor(Module& module, EditorState& state, bool playing) {
  if (playing) return DELETE_WHILE_PLAYING_TEXT;
  if (cursorOutsidePattern(state, module)) return {};
  int pattern = state.currentPattern;
  int row = cursorRow(state);
  // The end row has index rows, so this keeps it from being deleted.
  if (row >= module.patterns[pattern].rows) return {};
  deleteRows(module, pattern, uint32_t(row), 1);
  // On row 0 the cursor stays where it is. The fit comes after the deletion because it goes by the
  // new, shorter length.
  notesCursorUp(state);
  fitViewToPattern(state, module);
  state.refreshMask |= REFRESH_PATTERN | REFRESH_LENGTH | REFRESH_FREE_MEMORY | REFRESH_ROW_NUMBER;
  return {};
}

void fitViewToPattern(EditorState& state, const Module& module) {
  int top = state.topRow, line = state.cursorLine;
  state.fitViewTo(module.patterns[state.currentPattern].rows);
  // The old values are compared so that a view that already fitted causes no redraw.
  if (state.topRow != top || state.cursorLine != line) state.refreshMask |= REFRESH_PATTERN | REFRESH_ROW_NUMBER;
}

}  // namespace rux
