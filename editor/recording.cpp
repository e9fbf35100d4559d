/*
 * Writes typed notes into the row being played. recordTypedKey first checks that recording
 * applies, then finds the cell, stores the event and sounds it under one engine lock; the refresh
 * and the name of the change follow once it is released.
 */
#include "editor/recording.h"

#include <algorithm>
#include <mutex>

#include "editor/pattern_editor.h"
#include "editor/screen_size.h"
#include "editor/undo_commands.h"

namespace rux {

namespace {

// The mark stands in the info box's Trace line, after its "On "/"Off".
constexpr int MARK_ROW = 11;
constexpr int MARK_COLUMN = 16;
constexpr std::string_view MARK = "Record";
// As wide as MARK, so that it wipes the whole word.
constexpr std::string_view NO_MARK = "      ";

bool recordsHere(const Editor& e) {
  const EditorState& s = e.state;
  return s.recordOn && s.traceOn && s.editMode == EDIT_NOTES && s.noteColumn <= COLUMN_OCTAVE && e.engine.isPlaying();
}

}  // namespace

void toggleRecord(Editor& e) {
  e.state.recordOn = !e.state.recordOn;
  e.state.refreshMask |= REFRESH_RECORD;
  noteSwitchOutOfView(e, "Record", e.state.recordOn);
}

void paintRecordMark(Editor& e) { e.screen.putText(MARK_ROW, MARK_COLUMN, e.state.recordOn ? MARK : NO_MARK); }

std::optional<PlayedCell> playedCell(const Editor& e) {
  const PlayedRow played = e.engine.lastPlayedRow();
  // The clamp keeps the index inside the order list whatever position the engine reports.
  const int position = std::clamp(int(played.position), 0, ORDER_POSITIONS);
  const int pattern = e.state.playingPattern(e.module.orderList[position]);
  if (pattern < 1 || pattern >= PATTERNS || played.row >= e.module.patterns[pattern].rows) return std::nullopt;
  return PlayedCell{pattern, played.row};
}

bool recordTypedKey(Editor& e) {
  if (!recordsHere(e)) return false;
  const NoteKeyboard keyboard = noteKeyboard(e.config, e.state);
  const int track = e.state.trackCursor;
  std::optional<PlayedCell> cell;
  {
    std::lock_guard lock(e.engine.mutex());
    cell = playedCell(e);
    // True here means that the key is used up although nothing was written; false would let it be
    // typed at the cursor instead.
    if (!cell) return true;
    const uint32_t row = uint32_t(cell->row);
    const NoteKeyEffect effect =
        noteKeyEffect(e.module.event(cell->pattern, row, track), e.state.noteColumn, e.key, keyboard);
    if (!effect.accepted) return true;
    e.module.setEvent(cell->pattern, row, track, effect.event);
    // Tracks count from 0 here and from 1 in playNoteNow, so track 0 is passed as 1.
    e.engine.playNoteNow(track + 1, effect.event);
  }
  e.state.refreshMask |= REFRESH_PATTERN;
  nameChange(e, "Recording in " + rowRangeText(cell->row + 1, cell->row + 1, cell->pattern));
  return true;
}

}  // namespace rux
