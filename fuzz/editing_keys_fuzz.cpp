// Any sequence of editing keys (RUX's letters and piano keys), block operations (the forms' and those of a block marked
// at the cursor with the clipboard), pattern lengths, order positions, pattern switches, sample changes and Clear all
// on a small module, with undo and redo (Ctrl+Z, Ctrl+Y) mixed in, each change recorded as the editor records
// a command: after every key the layout is sound and the cursors in their ranges; keys that only edit never write
// outside the pattern storage; and at the end, undoing every step gives the module of the start back byte for byte, and
// redoing them the module of the end. A broken rule stops the fuzzer with the input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "editor/block_edits.h"
#include "editor/block_rows.h"
#include "editor/edit_cursor.h"
#include "editor/pattern_editor.h"
#include "editor/pattern_length.h"
#include "model/arena_layout.h"
#include "model/undo_history.h"

namespace {

using namespace rux;

constexpr Paragraph FIRST = 1;
constexpr Paragraph TOP = FIRST + 289 + 96;
constexpr uint8_t SAMPLE_FILL = 0xA5;
constexpr SongSettings SETTINGS{8448, false, false};
constexpr uint8_t UNDO_STEP = 12, REDO_STEP = 13, SAMPLE_STEP = 14, CLEAR_ALL_STEP = 15, BLOCK_STEP = 16,
                  LENGTH_STEP = 17, PIANO_STEP = 19;
constexpr std::size_t KEY_BYTES = 5;
// The keys of an input that count: a session of 400 keys says what longer ones would,
// and each input is undone to its start.
constexpr std::size_t MOST_KEYS = 400;

void check(bool condition) {
  if (!condition) std::abort();
}

void checkCursors(const EditorState& s, const Module& m) {
  int rows = m.patterns[s.currentPattern].rows;
  check(s.cursorLine >= 1 && s.cursorLine <= 16 && cursorRow(s) <= rows);
  check(s.topRow >= 0 && s.topRow <= std::max(0, rows - 15));
  check(s.orderTop >= 1 && s.orderTop <= 239 && s.orderLine >= 1 && s.orderLine <= 17);
  check(s.orderColumn >= 1 && s.orderColumn <= 14 && s.orderColumn != 4);
  check(s.nameRow >= 1 && s.nameRow <= 8 && s.nameColumn >= 0 && s.nameColumn <= 3);
  check(s.namePos >= 1 && s.namePos <= 12);
}

// A block operation on patterns 1..4 from four bytes of input, with the ranges the forms
// would accept.
void blockOperation(Module& m, EditorState& s, const uint8_t* b) {
  int p = 1 + b[0] % 4, rows = m.patterns[p].rows;
  if (rows == 0) return;
  int left = 1 + b[1] % rows, right = left + b[2] % (rows - left + 1);
  TrackChoice tracks{bool(b[3] & 1), bool(b[3] & 2), bool(b[3] & 4), bool(b[3] & 8)};
  int d = 1 + (b[3] >> 4) % 4;
  switch (b[0] / 4 % 3) {
    case 0: clearRowRange(m, p, left, right, tracks); break;
    case 1:
      if (m.patterns[d].rows > 0) copyRowBlock(m, p, left, right, d, 1 + b[1] % m.patterns[d].rows, tracks);
      break;
    default:
      removeRowRange(m, p, left, right);
      if (cursorRow(s) > m.patterns[s.currentPattern].rows) {
        s.topRow = 0;
        s.cursorLine = 1;
      }
      fitViewToPattern(s, m);
  }
}

// A block of the current pattern from the cursor's row and field (some rows and fields on, cut to
// the pattern), and one of the block's edits with the clipboard.
void blockEdit(Module& m, EditorState& s, RowClip& clip, const uint8_t* b) {
  const int rows = m.patterns[s.currentPattern].rows, row = cursorRow(s), field = cursorField(s);
  const PatternBlock block{s.currentPattern, row, std::min(row + b[1] % 8, rows - 1), field,
                           std::min(field + b[2] % ROW_FIELDS, ROW_FIELDS - 1)};
  const uint8_t edit = b[0] % 9;
  if (edit == 2 || edit == 3) {
    pasteClip(m, s.currentPattern, row, s.trackCursor, clip, edit == 2 ? PasteMode::OVERWRITE : PasteMode::MIX);
    return;
  }
  if (row >= rows) return;  // no block on the endRow
  switch (edit) {
    case 0: clip = copyBlock(m, block); break;
    case 1:
      clip = copyBlock(m, block);
      clearBlock(m, block);
      break;
    case 4: transposeBlock(m, block, b[3] % 25 - 12); break;
    case 5: setBlockSample(m, block, uint8_t(b[3] % SAMPLE_SLOTS)); break;
    case 6: scaleBlockVolumes(m, block, b[3] * 4); break;
    case 7: interpolateBlock(m, block); break;
    default: clearBlock(m, block);
  }
}

// The pattern's length, or order positions cut or pasted.
void lengthOrPositions(Module& m, EditorState& s, std::vector<uint8_t>& positions, const uint8_t* b) {
  const PositionBlock marked{1 + b[1] % 20, 1 + b[1] % 20 + b[2] % 8};
  switch (b[0] % 4) {
    case 0:
      setPatternRows(m, s.currentPattern, 1 + b[1] % 40);
      fitViewToPattern(s, m);
      break;
    case 1: positions = copyPositions(m, marked); break;
    case 2: removePositions(m, marked); break;
    default: pastePositions(m, 1 + b[3] % ORDER_POSITIONS, positions, b[2] & 1 ? PasteMode::MIX : PasteMode::OVERWRITE);
  }
}

// A slot of 0..4 gets a new length (its block and the ones below it packed again) and bytes of
// the input; a length that does not fit leaves the slots as they were.
void sampleChange(Module& m, const uint8_t* b) {
  SampleSlot& slot = m.samples[b[0] % 4];
  uint16_t was = slot.length;
  slot.length = uint16_t(b[1] % 160);
  if (packSampleBlocks(m) <= int32_t(m.spareParagraph())) {
    slot.length = was;
    packSampleBlocks(m);
  }
  auto data = m.arena.span(slot.dataLinear(), slot.length);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(b[2] + i * b[3]);
}

// What the clipboard holds along one input.
struct Clips {
  RowClip rows;
  std::vector<uint8_t> positions;
};

void step(Module& m, EditorState& s, Clips& clips, const uint8_t* b) {
  switch (b[0] % 20) {
    case 0: cursorUp(s, m); break;
    case 1: cursorDown(s, m); break;
    case 2: cursorLeft(s); break;
    case 3: cursorRight(s); break;
    case 4: cursorPageUp(s, m); break;
    case 5: cursorPageDown(s, m); break;
    case 6: nextField(s); break;
    case 7: carriageReturn(s, m); break;
    case 8: chooseEditMode(s, uint8_t(b[1] % 3)); break;
    case 9: deleteRowAtCursor(m, s, false); break;
    case 10:
      s.currentPattern = 1 + b[1] % 4;
      s.topRow = 0;
      s.cursorLine = 1;
      break;
    case 11: blockOperation(m, s, b + 1); break;
    case SAMPLE_STEP: sampleChange(m, b + 1); break;
    case CLEAR_ALL_STEP:
      makeEmptyModule(m);
      s.resetCursors();
      break;
    case BLOCK_STEP: blockEdit(m, s, clips.rows, b + 1); break;
    case LENGTH_STEP: lengthOrPositions(m, s, clips.positions, b + 1); break;
    case PIANO_STEP: typeCharacter(m, s, b[1], {true, 1 + b[2] % 8, b[3] % 17, uint8_t(b[4] % SAMPLE_SLOTS)}); break;
    default: typeCharacter(m, s, b[1]); break;
  }
}

// What the module holds: its tables and the bytes of its patterns (with the spare paragraph)
// and sample blocks.
struct ModuleContents {
  SongHeader header;
  std::array<SampleSlot, SAMPLE_SLOTS> samples;
  std::array<uint8_t, ORDER_POSITIONS + 1> orderList;
  std::array<PatternSlot, PATTERNS> patterns;
  std::array<uint8_t, MIDI_CHANNELS> midiPrograms;
  std::vector<uint8_t> bytes;
  bool operator==(const ModuleContents&) const = default;
};

void addBytes(std::vector<uint8_t>& to, const Module& m, uint32_t linear, uint32_t count) {
  auto span = m.arena.span(linear, count);
  to.insert(to.end(), span.begin(), span.end());
}

ModuleContents contentsOf(const Module& m) {
  ModuleContents c{m.header, m.samples, m.orderList, m.patterns, m.midiPrograms, {}};
  for (int p = 0; p < PATTERNS; ++p)
    addBytes(c.bytes, m, m.rowLinear(p, 0), (m.patterns[p].rows + 1u) * PARAGRAPH_BYTES);
  addBytes(c.bytes, m, toLinear(m.spareParagraph(), 0), PARAGRAPH_BYTES);
  for (const SampleSlot& slot : m.samples)
    addBytes(c.bytes, m, slot.dataLinear(), slot.blockParagraphs() * PARAGRAPH_BYTES);
  return c;
}

void checkSound(const Module& m, const EditorState& s) {
  check(layoutFault(m).empty());
  checkCursors(s, m);
}

// Ctrl+Z or Ctrl+Y: the module as the step found or left it, the cursor where it was.
void walk(UndoHistory& history, Module& m, EditorState& s, bool undo) {
  if (!(undo ? history.undoable() : history.redoable())) return;
  UndoHistory::Restored restored = undo ? history.undo(m) : history.redo(m);
  s.cursors() = restored.place;
}

}  // namespace

// Bytes past the keys that count are never read: libFuzzer neither makes inputs longer nor
// keeps more of a seed (unless the command line sets its own -max_len).
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  static std::string maxLen = "-max_len=" + std::to_string(MOST_KEYS * KEY_BYTES);
  args.assign(*argv, *argv + *argc);
  if (std::none_of(args.begin(), args.end(),
                   [](const char* a) { return std::string_view(a).starts_with("-max_len="); }))
    args.insert(args.begin() + 1, maxLen.data());
  args.push_back(nullptr);
  *argc = int(args.size() - 1);
  *argv = args.data();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Module module(FIRST, TOP);
  makeEmptyModule(module);
  EditorState state;
  auto samples = module.arena.span(toLinear(Paragraph(TOP - SAMPLE_SLOTS), 0), SAMPLE_SLOTS * PARAGRAPH_BYTES);
  std::fill(samples.begin(), samples.end(), SAMPLE_FILL);
  // Every step kept, so that all of them can be undone.
  UndoHistory history(HistoryLimits{std::numeric_limits<std::size_t>::max(), std::numeric_limits<std::size_t>::max()});
  history.start(module, SETTINGS);
  const ModuleContents start = contentsOf(module);
  bool samplesTouched = false;
  Clips clips;
  size = std::min(size, MOST_KEYS * KEY_BYTES);
  for (size_t at = 0; at + KEY_BYTES <= size; at += KEY_BYTES) {
    uint8_t kind = data[at] % 20;
    if (kind == UNDO_STEP || kind == REDO_STEP) {
      walk(history, module, state, kind == UNDO_STEP);
    } else {
      samplesTouched |= kind == SAMPLE_STEP || kind == CLEAR_ALL_STEP;
      EditCursors before = state.cursors();
      step(module, state, clips, data + at);
      history.record(module, SETTINGS, before, state.cursors());
    }
    checkSound(module, state);
  }
  if (!samplesTouched) check(std::all_of(samples.begin(), samples.end(), [](uint8_t b) { return b == SAMPLE_FILL; }));
  const ModuleContents end = contentsOf(module);
  std::size_t undone = 0;
  for (; history.undoable(); ++undone) {
    walk(history, module, state, true);
    checkSound(module, state);
  }
  check(contentsOf(module) == start);
  for (std::size_t i = 0; i < undone; ++i) walk(history, module, state, false);
  check(contentsOf(module) == end);
  return 0;
}
