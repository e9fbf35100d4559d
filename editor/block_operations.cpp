/*
 * Carries out the block keys: marking with the cursor, copy, cut and paste, and the edits on a
 * marked block. An edit first gets the block of the pattern shown, asks for a value if it needs
 * one, changes the module under the engine lock, and then passes a description to nameChange. The
 * handlers share the editor's mark, its clipboard and the refresh mask, where they flag what has
 * to be repainted. registerBlockOperations ties them to their operations.
 */
#include "editor/block_operations.h"

#include <mutex>
#include <string>

#include "editor/block_edits.h"
#include "editor/edit_cursor.h"
#include "editor/editing_operations.h"
#include "editor/growth_follow.h"
#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor/name_editor.h"
#include "editor/order_editor.h"
#include "editor/pattern_editor.h"
#include "editor/song_answers.h"
#include "editor/undo_commands.h"
#include "editor/windows.h"
#include "engine/number_text.h"

namespace rux {

namespace {

// Letters are let in because a sample number is offered and read back as two hex digits.
constexpr LineFlags SAMPLE_FLAGS{.upperCase = true};
constexpr LineFlags PERCENT_FLAGS{.upperCase = true, .digitsOnly = true};
constexpr int SAMPLE_LENGTH = 2;
constexpr int PERCENT_LENGTH = 3;
constexpr int SEMITONE = 1;
constexpr int OCTAVE = 12;

// The block of the pattern shown, and the marked positions.
std::optional<PatternBlock> blockHere(const Editor& e) {
  // A mark left in another pattern is kept but not worked on; it counts again when that pattern is
  // shown.
  if (e.mark.pattern != e.state.currentPattern) return std::nullopt;
  return markedRows(e.mark, e.module);
}

// Blocks count rows from 0 and the texts from 1, so rows 0..15 read as 1..16.
std::string blockText(const PatternBlock& block) {
  return rowRangeText(block.firstRow + 1, block.lastRow + 1, block.pattern);
}

std::string positionsText(int first, int last) {
  const std::string from = decimalText(uint16_t(first), 3);
  return first == last ? "position " + from : "positions " + from + ".." + decimalText(uint16_t(last), 3);
}

void blockChanged(Editor& e) { e.state.refreshMask |= REFRESH_BLOCK; }

// The block of the pattern shown, or the message that there is none.
std::optional<PatternBlock> blockToWorkOn(Editor& e) {
  std::optional<PatternBlock> block = blockHere(e);
  if (!block) showMessageLine(e, NO_BLOCK_TEXT);
  return block;
}

// Changes the module under the engine lock (the player reads the rows), and repaints them.
template <typename Change>
auto changeRows(Editor& e, Change change) {
  // The lock is held only while the change runs and is gone when this returns. Prompts and
  // messages that wait for a key belong outside the change, or the player would be held up for as
  // long as the user thinks.
  std::lock_guard lock(e.engine.mutex());
  e.state.refreshMask |= REFRESH_PATTERN;
  return change();
}

// ---- marking

template <void (*Move)(EditorState&, const Module&)>
void markWith(Editor& e) {
  // The anchor comes from the cursor before Move and the end from the cursor after it; swapped,
  // the block would miss the step just made. In the sample names both mark calls do nothing, so
  // just the cursor moves.
  withCursorHidden(e, [&] {
    beginShiftMark(e.mark, e.state);
    Move(e.state, e.module);
    followShiftMark(e.mark, e.state);
  });
  blockChanged(e);
}

// Shift+Left and Shift+Right mark field by field across the tracks; in the order list and the
// sample names they are the plain moves.
template <bool RIGHT>
void markSideways(Editor& e) {
  withCursorHidden(e, [&] {
    // The order list returns before the mark is touched, so a run of positions marked there stays
    // as it was.
    if (e.state.editMode != EDIT_NOTES) {
      RIGHT ? cursorRight(e.state) : cursorLeft(e.state);
      return;
    }
    beginShiftMark(e.mark, e.state);
    RIGHT ? notesFieldRight(e.state) : notesFieldLeft(e.state);
    followShiftMark(e.mark, e.state);
  });
  blockChanged(e);
}

template <void (*Corner)(BlockMark&, const EditorState&)>
void markCorner(Editor& e) {
  if (e.state.editMode == EDIT_NAMES) {
    showMessageLine(e, NO_BLOCKS_HERE_TEXT);
    return;
  }
  withCursorHidden(e, [&] { Corner(e.mark, e.state); });
  blockChanged(e);
}

// Esc: a block shown goes; with none, the menu used last opens, as Esc always did.
void escapeKey(Editor& e) {
  // A mark in a pattern that is not shown does not count here, so Esc opens the menu and leaves
  // that mark alone. Marked positions do count, whatever the mode.
  if (!blockHere(e) && !markedPositions(e.mark)) {
    openMenu(e);
    return;
  }
  withCursorHidden(e, [&] { e.mark.unmark(); });
  blockChanged(e);
}

// ---- the clipboard

// Copies what is marked where the cursor is; false (with the message said) when nothing is.
bool copyMarked(Editor& e, std::string_view verb) {
  if (e.state.editMode == EDIT_ORDERS) {
    const std::optional<PositionBlock> positions = markedPositions(e.mark);
    if (!positions) {
      showMessageLine(e, NO_BLOCK_TEXT);
      return false;
    }
    // Rows and positions have separate places in the clipboard, so taking one kind leaves the
    // other ready to paste.
    e.clipboard.positions = copyPositions(e.module, *positions);
    showMessageLine(e, std::string(verb) + ": " + positionsText(positions->first, positions->last) + ".");
    return true;
  }
  if (e.state.editMode != EDIT_NOTES) {
    showMessageLine(e, NO_BLOCKS_HERE_TEXT);
    return false;
  }
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return false;
  e.clipboard.rows = copyBlock(e.module, *block);
  showMessageLine(e, std::string(verb) + ": " + blockText(*block) + ".");
  return true;
}

void copyKey(Editor& e) { copyMarked(e, "Copied"); }

void cutKey(Editor& e) {
  // Nothing is removed unless the copy succeeded. Its success also means that the block looked up
  // again below is there, as nothing changes the mark in between.
  if (!copyMarked(e, "Cut")) return;
  if (e.state.editMode == EDIT_ORDERS) {
    const PositionBlock positions = *markedPositions(e.mark);
    {
      std::lock_guard lock(e.engine.mutex());
      removePositions(e.module, positions);
    }
    // The mark goes along with the positions it covered. A cut of rows only clears them, so there
    // the mark stays.
    withCursorHidden(e, [&] { e.mark.unmark(); });
    e.state.refreshMask |= REFRESH_ORDERS;
    nameChange(e, "Cut " + positionsText(positions.first, positions.last));
    return;
  }
  const PatternBlock block = *blockHere(e);
  changeRows(e, [&] { clearBlock(e.module, block); });
  nameChange(e, "Cut " + blockText(block));
}

void pastePositionsHere(Editor& e, PasteMode mode) {
  const std::vector<uint8_t>& values = e.clipboard.positions;
  if (values.empty()) {
    showMessageLine(e, EMPTY_CLIPBOARD_TEXT);
    return;
  }
  const int at = orderPosition(e.state);
  {
    std::lock_guard lock(e.engine.mutex());
    pastePositions(e.module, at, values, mode);
  }
  e.state.refreshMask |= REFRESH_ORDERS;
  // The text ends at the last position even if the values run past it: 10 values put at 250 are
  // named as 250..255.
  nameChange(e, "Paste into " + positionsText(at, std::min(at + int(values.size()) - 1, ORDER_POSITIONS)));
}

void pasteRowsHere(Editor& e, PasteMode mode) {
  const RowClip& clip = e.clipboard.rows;
  if (clip.empty()) {
    showMessageLine(e, EMPTY_CLIPBOARD_TEXT);
    return;
  }
  const int pattern = e.state.currentPattern;
  // Comes before the row is read, since bringing the view inside the pattern may move the cursor's
  // row.
  fitViewToPattern(e.state, e.module);
  const int row = cursorRow(e.state);
  const bool pasted = changeRows(e, [&] {
    // Has to be made before the paste, because it keeps the row count from before, and follow has
    // to run under the same lock after it.
    GrowthFollow growth(e.module, pattern);
    const bool done = pasteClip(e.module, pattern, row, e.state.trackCursor, clip, mode);
    growth.follow(e.module, e.engine, growth.rowsBefore() + 1u);
    return done;
  });
  // By now the lock is released, so waiting for a key does not block the player. A failed paste is
  // not passed to nameChange.
  if (!pasted) {
    messageAndWait(e, OUT_OF_MEMORY_TEXT);
    return;
  }
  e.state.refreshMask |= REFRESH_LENGTH | REFRESH_FREE_MEMORY;
  nameChange(e, "Paste into " + rowRangeText(row + 1, row + clip.rows(), pattern));
  // trackCursor counts from 0: a clip of 3 tracks pasted with the cursor on the third track gives
  // 2 + 3 - 4 = 1 track left out.
  if (const int left = e.state.trackCursor + clip.tracks - int(TRACKS); left > 0)
    showMessageLine(e, std::to_string(left) + (left == 1 ? " track" : " tracks") + " past track 4 left out.");
}

template <PasteMode MODE>
void pasteKey(Editor& e) {
  if (e.state.editMode == EDIT_ORDERS) {
    pastePositionsHere(e, MODE);
  } else if (e.state.editMode == EDIT_NOTES) {
    pasteRowsHere(e, MODE);
  } else {
    showMessageLine(e, NO_BLOCKS_HERE_TEXT);
  }
}

// ---- the block's operations

void clearBlockKey(Editor& e) {
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return;
  changeRows(e, [&] { clearBlock(e.module, *block); });
  nameChange(e, "Clear block " + blockText(*block));
}

std::string notesText(int notes) { return std::to_string(notes) + (notes == 1 ? " note" : " notes"); }

template <int SEMITONES>
void transposeKey(Editor& e) {
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return;
  // The result counts the notes that could not move; they do not stop the others, and the change
  // is named either way.
  const int stayed = changeRows(e, [&] { return transposeBlock(e.module, *block, SEMITONES); });
  // to_string brings its own minus sign, so only the plus is added.
  nameChange(e, "Transpose " + blockText(*block) + " by " + (SEMITONES > 0 ? "+" : "") + std::to_string(SEMITONES));
  if (stayed > 0)
    showMessageLine(
        e, notesText(stayed) + " would leave octaves 1..9 and stayed as " + (stayed == 1 ? "it was." : "they were."));
}

void setBlockSampleKey(Editor& e) {
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return;
  const std::string answer =
      prompt(e, SAMPLE_FLAGS, SAMPLE_LENGTH, "Sample: ", hexByteText(uint8_t(nameSlot(e.state))));
  const std::optional<uint8_t> sample = sampleAnswer(answer);
  // An answer that is no sample number ends the command before the module is touched.
  if (!sample) return;
  const int notes = changeRows(e, [&] { return setBlockSample(e.module, *block, *sample); });
  if (notes == 0) showMessageLine(e, NO_NOTES_TEXT);
  nameChange(e, "Sample " + hexByteText(*sample) + " in " + blockText(*block));
}

void scaleVolumesKey(Editor& e) {
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return;
  const std::optional<int> percent = percentAnswer(prompt(e, PERCENT_FLAGS, PERCENT_LENGTH, "Volume %: ", "100"));
  if (!percent) return;
  changeRows(e, [&] { scaleBlockVolumes(e.module, *block, *percent); });
  nameChange(e, "Volumes at " + std::to_string(*percent) + " % in " + blockText(*block));
}

// Tells whether the field lies in the block on at least one track. A block of fields 4..5 is the
// second track's note and sample; its effect is 6 and its volume 7, so both are outside and
// interpolateKey refuses.
bool coversAny(const PatternBlock& block, BlockField field) {
  for (int track = block.firstTrack(); track <= block.lastTrack(); ++track)
    if (block.covers(track, field)) return true;
  return false;
}

void interpolateKey(Editor& e) {
  const std::optional<PatternBlock> block = blockToWorkOn(e);
  if (!block) return;
  // Values are filled in between a first and a last row, which a single row does not have.
  if (block->rows() < 2) {
    showMessageLine(e, SHORT_BLOCK_TEXT);
    return;
  }
  if (!coversAny(*block, FIELD_VOLUME) && !coversAny(*block, FIELD_EFFECT)) {
    showMessageLine(e, NO_INTERPOLATED_FIELDS_TEXT);
    return;
  }
  const Interpolation done = changeRows(e, [&] { return interpolateBlock(e.module, *block); });
  if (done.unlikeEffects > 0) showMessageLine(e, UNLIKE_EFFECTS_TEXT);
  nameChange(e, "Interpolate " + blockText(*block));
}

}  // namespace

// For cursor moves made without Shift. The repaint is asked for even when the mark stays because
// Alt-E is awaited.
void movedWithoutShift(Editor& e) {
  plainMove(e.mark);
  blockChanged(e);
}

// The template arguments fix direction, paste mode and interval, so each handler needs only the
// editor and fits the table as it is.
void registerBlockOperations(OperationTable& t) {
  using enum Operation;
  t.define(MARK_UP, markWith<cursorUp>);
  t.define(MARK_DOWN, markWith<cursorDown>);
  t.define(MARK_PAGE_UP, markWith<cursorPageUp>);
  t.define(MARK_PAGE_DOWN, markWith<cursorPageDown>);
  t.define(MARK_HOME, markWith<cursorHome>);
  t.define(MARK_END, markWith<cursorEnd>);
  t.define(MARK_LEFT, markSideways<false>);
  t.define(MARK_RIGHT, markSideways<true>);
  t.define(MARK_BLOCK_START, markCorner<markStart>);
  t.define(MARK_BLOCK_END, markCorner<markEnd>);
  t.define(ESCAPE, escapeKey);
  t.define(COPY_BLOCK, copyKey);
  t.define(CUT_BLOCK, cutKey);
  t.define(PASTE_BLOCK, pasteKey<PasteMode::OVERWRITE>);
  t.define(MIX_PASTE_BLOCK, pasteKey<PasteMode::MIX>);
  t.define(CLEAR_BLOCK, clearBlockKey);
  t.define(TRANSPOSE_UP, transposeKey<SEMITONE>);
  t.define(TRANSPOSE_DOWN, transposeKey<-SEMITONE>);
  t.define(TRANSPOSE_OCTAVE_UP, transposeKey<OCTAVE>);
  t.define(TRANSPOSE_OCTAVE_DOWN, transposeKey<-OCTAVE>);
  t.define(SET_BLOCK_SAMPLE, setBlockSampleKey);
  t.define(SCALE_BLOCK_VOLUMES, scaleVolumesKey);
  t.define(INTERPOLATE_BLOCK, interpolateKey);
}

}  // namespace rux
