#pragma once
// The marked block and the clipboard. A block is a rectangle of a pattern: a run of its rows
// and a run of the fields of its four tracks (each track's note, sample, effect with its
// parameter, and volume: sixteen fields across a row); or, in the order list, a run of
// positions. Shift with the cursor keys marks from where the cursor was: the block covers the
// rows the cursor passes over (the row it stops on is left out; before it moves down or up,
// its own row) and the fields from the first to the last it stood on. Alt-D and Alt-E mark the
// two corners, both in the block. The endRow is never part of a block.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

// The four fields of a track, in their order on the screen.
enum BlockField : int { FIELD_NOTE = 0, FIELD_SAMPLE = 1, FIELD_EFFECT = 2, FIELD_VOLUME = 3 };
inline constexpr int TRACK_FIELDS = 4;
inline constexpr int ROW_FIELDS = TRACK_FIELDS * int(TRACKS);

// The field a cursor stop (noteColumn) belongs to, and the stop a field begins with.
BlockField fieldOfColumn(int noteColumn);
int firstColumnOf(BlockField field);
// The field of a row (0..15) the note cursor stands on.
int cursorField(const EditorState& state);

// A block of a pattern's rows: rows and fields both included.
struct PatternBlock {
  int pattern = 0;
  int firstRow = 0, lastRow = 0;
  int firstField = 0, lastField = 0;  // track × 4 + field

  int rows() const { return lastRow - firstRow + 1; }
  int firstTrack() const { return firstField / TRACK_FIELDS; }
  int lastTrack() const { return lastField / TRACK_FIELDS; }
  bool covers(int track, BlockField field) const {
    const int f = track * TRACK_FIELDS + field;
    return f >= firstField && f <= lastField;
  }
  bool operator==(const PatternBlock&) const = default;
};

// A block of order positions (1..255), both ends included.
struct PositionBlock {
  int first = 1, last = 1;
  int count() const { return last - first + 1; }
  bool operator==(const PositionBlock&) const = default;
};

// What is marked, and how: the two ends as the user gave them. The block itself is made from
// them when asked for (markedRows, markedPositions), cut to what the pattern holds now.
struct BlockMark {
  enum class Kind : uint8_t { NONE, ROWS, POSITIONS };
  enum class Way : uint8_t { SHIFT, CORNERS };
  Kind kind = Kind::NONE;
  Way way = Way::SHIFT;
  // Alt-D was given and Alt-E not yet: the block is the start's field, and the cursor may move
  // to the other corner without Shift.
  bool endPending = false;
  int pattern = 0;
  // Where marking began (a row and field, or a position), and where it ends: the cursor after
  // the last Shift move, or Alt-E's corner.
  int anchorRow = 0, anchorField = 0;
  int endRow = 0, endField = 0;

  bool marked() const { return kind != Kind::NONE; }
  void unmark() { *this = BlockMark{}; }
};

// The block of rows marked in a pattern of the module, when there is one.
std::optional<PatternBlock> markedRows(const BlockMark& mark, const Module& module);
std::optional<PositionBlock> markedPositions(const BlockMark& mark);

// ---- marking, on the editor state's cursors
// Before a Shift move in notes or orders mode: marking begins at the cursor unless a Shift
// block of the same kind (and pattern) goes on.
void beginShiftMark(BlockMark& mark, const EditorState& state);
// After the move: the block reaches to the cursor.
void followShiftMark(BlockMark& mark, const EditorState& state);
// Alt-D and Alt-E at the cursor.
void markStart(BlockMark& mark, const EditorState& state);
void markEnd(BlockMark& mark, const EditorState& state);
// The cursor moved without Shift: the block goes, unless Alt-E is awaited.
void plainMove(BlockMark& mark);

// ---- Shift moves of the note cursor from field to field across the four tracks (the plain
// moves go round within a track); the cursor stops at the row's first and last field.
void notesFieldLeft(EditorState& state);
void notesFieldRight(EditorState& state);

// ---- the clipboard: what Ctrl+C and Ctrl+X took, until the next copy of the same kind
struct RowClip {
  int tracks = 0;                     // 0: empty
  int firstField = 0, lastField = 0;  // fields of the clip's tracks, the first track's counted from 0
  std::vector<NoteEvent> events;      // rows × tracks

  bool empty() const { return tracks == 0; }
  int rows() const { return tracks == 0 ? 0 : int(events.size()) / tracks; }
  const NoteEvent& at(int row, int track) const { return events[std::size_t(row * tracks + track)]; }
  bool covers(int track, BlockField field) const {
    const int f = track * TRACK_FIELDS + field;
    return f >= firstField && f <= lastField;
  }
};

struct Clipboard {
  RowClip rows;
  std::vector<uint8_t> positions;  // order values, one a position
};

// Where the screen shows a block in the block colour now (editor/block_view.h): what has to be
// given its own colours again once the block goes.
struct BlockShown {
  bool patternColoured = false;
  bool ordersColoured = false;
};

}  // namespace rux
