/*
 * Keeps what the user marked as two raw ends and works out the block only when one is asked for.
 * The marking functions store the cursor's place as anchor or end; markedRows and markedPositions
 * later put the ends in order and cut them to what exists, so a mark may outlive a change of the
 * pattern's length. A Shift move needs beginShiftMark before the cursor moves and followShiftMark
 * after it, since the anchor is the place the cursor left.
 */
#include "editor/block_mark.h"

#include <algorithm>

#include "editor/order_editor.h"
#include "editor/pattern_editor.h"

namespace rux {

namespace {

// The run between a Shift mark's anchor and end: what the cursor passed over, or the anchor's
// own row (or position) while it has not moved off it.
std::pair<int, int> passedOver(int anchor, int end) {
  if (end > anchor) return {anchor, end - 1};
  // Going up, the row the cursor stands on is in and the anchor's row is out: anchor 5 with end 2
  // gives 2..4, while end 8 gives 5..7.
  if (end < anchor) return {end, anchor - 1};
  return {anchor, anchor};
}

std::pair<int, int> between(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

std::pair<int, int> markedRun(const BlockMark& mark, int anchor, int end) {
  if (mark.way == BlockMark::Way::SHIFT) return passedOver(anchor, end);
  return mark.endPending ? std::pair{anchor, anchor} : between(anchor, end);
}

// Modes other than these two give NONE, on which the marking functions leave the mark as it is.
BlockMark::Kind kindOfMode(uint8_t editMode) {
  if (editMode == EDIT_NOTES) return BlockMark::Kind::ROWS;
  if (editMode == EDIT_ORDERS) return BlockMark::Kind::POSITIONS;
  return BlockMark::Kind::NONE;
}

// Whether the mark is of the mode's kind (and, for rows, of the pattern shown).
bool markHere(const BlockMark& mark, const EditorState& state) {
  // Positions do not belong to a pattern, so their mark holds whichever pattern is shown.
  const BlockMark::Kind kind = kindOfMode(state.editMode);
  return kind != BlockMark::Kind::NONE && mark.kind == kind &&
         (kind == BlockMark::Kind::POSITIONS || mark.pattern == state.currentPattern);
}

// The cursor's place as a mark keeps it: a row and a field, or a position.
void placeOf(const EditorState& state, int& row, int& field) {
  if (state.editMode == EDIT_ORDERS) {
    row = orderPosition(state);
    field = 0;
  } else {
    row = cursorRow(state);
    field = cursorField(state);
  }
}

// Undoes cursorField, landing on the field's first column: field 6 gives trackCursor 1 and the
// start of FIELD_EFFECT.
void setField(EditorState& state, int field) {
  state.trackCursor = field / TRACK_FIELDS;
  state.noteColumn = firstColumnOf(BlockField(field % TRACK_FIELDS));
}

}  // namespace

BlockField fieldOfColumn(int noteColumn) {
  if (noteColumn <= COLUMN_OCTAVE) return FIELD_NOTE;
  if (noteColumn <= COLUMN_SAMPLE_LOW) return FIELD_SAMPLE;
  if (noteColumn <= COLUMN_PARAMETER_LOW) return FIELD_EFFECT;
  return FIELD_VOLUME;
}

int firstColumnOf(BlockField field) {
  constexpr int FIRST_COLUMNS[TRACK_FIELDS] = {COLUMN_NOTE, COLUMN_SAMPLE_HIGH, COLUMN_EFFECT, COLUMN_VOLUME_HIGH};
  return FIRST_COLUMNS[field];
}

int cursorField(const EditorState& state) { return state.trackCursor * TRACK_FIELDS + fieldOfColumn(state.noteColumn); }

std::optional<PatternBlock> markedRows(const BlockMark& mark, const Module& module) {
  if (mark.kind != BlockMark::Kind::ROWS || mark.pattern < 1 || mark.pattern >= PATTERNS) return std::nullopt;
  auto [firstRow, lastRow] = markedRun(mark, mark.anchorRow, mark.endRow);
  auto [firstField, lastField] =
      mark.endPending ? std::pair{mark.anchorField, mark.anchorField} : between(mark.anchorField, mark.endField);
  // Rows count from 0, so the last is rows - 1: a mark of 60..70 in a pattern of 64 rows is cut to
  // 60..63.
  lastRow = std::min(lastRow, int(module.patterns[mark.pattern].rows) - 1);
  // Nothing is left when the mark lies wholly below the pattern's end or the pattern has no rows.
  if (firstRow < 0 || firstRow > lastRow) return std::nullopt;
  return PatternBlock{mark.pattern, firstRow, lastRow, std::clamp(firstField, 0, ROW_FIELDS - 1),
                      std::clamp(lastField, 0, ROW_FIELDS - 1)};
}

std::optional<PositionBlock> markedPositions(const BlockMark& mark) {
  if (mark.kind != BlockMark::Kind::POSITIONS) return std::nullopt;
  auto [first, last] = markedRun(mark, mark.anchorRow, mark.endRow);
  first = std::max(first, 1);
  last = std::min(last, ORDER_POSITIONS);
  if (first > last) return std::nullopt;
  return PositionBlock{first, last};
}

void beginShiftMark(BlockMark& mark, const EditorState& state) {
  const BlockMark::Kind kind = kindOfMode(state.editMode);
  if (kind == BlockMark::Kind::NONE) return;
  // A finished pair of corners does not go on: Shift then starts afresh at the cursor.
  const bool goesOn = markHere(mark, state) && (mark.way == BlockMark::Way::SHIFT || mark.endPending);
  if (goesOn && mark.way == BlockMark::Way::SHIFT) return;
  BlockMark fresh;
  fresh.kind = kind;
  fresh.pattern = state.currentPattern;
  if (goesOn) {
    // Alt-D's corner is where Shift marks from.
    fresh.anchorRow = mark.anchorRow;
    fresh.anchorField = mark.anchorField;
  } else {
    placeOf(state, fresh.anchorRow, fresh.anchorField);
  }
  fresh.endRow = fresh.anchorRow;
  fresh.endField = fresh.anchorField;
  mark = fresh;
}

void followShiftMark(BlockMark& mark, const EditorState& state) {
  if (mark.way != BlockMark::Way::SHIFT || !markHere(mark, state)) return;
  placeOf(state, mark.endRow, mark.endField);
}

void markStart(BlockMark& mark, const EditorState& state) {
  const BlockMark::Kind kind = kindOfMode(state.editMode);
  if (kind == BlockMark::Kind::NONE) return;
  mark = BlockMark{};
  mark.kind = kind;
  mark.way = BlockMark::Way::CORNERS;
  mark.endPending = true;
  mark.pattern = state.currentPattern;
  placeOf(state, mark.anchorRow, mark.anchorField);
  mark.endRow = mark.anchorRow;
  mark.endField = mark.anchorField;
}

void markEnd(BlockMark& mark, const EditorState& state) {
  if (kindOfMode(state.editMode) == BlockMark::Kind::NONE) return;
  // Without a start in this mode and pattern, both corners fall on the cursor, a block of one
  // field. After a finished pair, another Alt-E moves only the end.
  if (!(markHere(mark, state) && mark.way == BlockMark::Way::CORNERS)) markStart(mark, state);
  mark.endPending = false;
  placeOf(state, mark.endRow, mark.endField);
}

void plainMove(BlockMark& mark) {
  if (!mark.endPending) mark.unmark();
}

void notesFieldLeft(EditorState& state) { setField(state, std::max(cursorField(state) - 1, 0)); }

void notesFieldRight(EditorState& state) { setField(state, std::min(cursorField(state) + 1, ROW_FIELDS - 1)); }

}  // namespace rux
