/*
 * Carries out the play commands by passing them to e.play, which may be null; the commands that
 * use it then do nothing. The commands that start from the cursor first work out a place or row,
 * and show a message instead of playing when there is none. playCursorRow does without e.play and
 * sounds its notes through previewTypedNote.
 */
#include "editor/play_operations.h"

#include "editor/editing_operations.h"
#include "editor/editor.h"
#include "editor/message_line.h"
#include "editor/order_editor.h"
#include "editor/pattern_editor.h"
#include "editor/play_view.h"
#include "editor/recording.h"
#include "engine/number_text.h"

namespace rux {

namespace {

void playSong(Editor& e) {
  if (e.play) e.play->startPlay(0, 0);
}

void playPattern(Editor& e) {
  if (e.play) e.play->playPattern(e.state.currentPattern);
}

void playRepeat(Editor& e) {
  if (e.play) e.play->startPlay(1, 0);
}

void playScope(Editor& e) {
  if (!e.play) return;
  // The view is a local object, so playScope may use it only until it returns.
  EditorScopeView view(e);
  e.play->playScope(view);
}

void stopPlaying(Editor& e) {
  if (e.play) e.play->stopPlay();
}

// The row under the note cursor, unless it is the end row.
std::optional<uint16_t> playableRow(const EditorState& state, const Module& module) {
  // In a pattern of 64 rows the indexes 0 to 63 play; index 64 is the end row and gives nothing.
  const int row = cursorRow(state);
  if (row < 0 || row >= module.patterns[state.currentPattern].rows) return std::nullopt;
  return uint16_t(row);
}

void playSongFromCursor(Editor& e) {
  const CursorPlace at = songPlaceAtCursor(e.state, e.module);
  if (!at.place) {
    showMessageLine(e, at.refusal);
    return;
  }
  if (e.play) e.play->startPlay(0, 0, at.place);
}

void playPatternFromCursor(Editor& e) {
  const std::optional<uint16_t> row = playableRow(e.state, e.module);
  if (!row) {
    showMessageLine(e, END_ROW_PLAYS_NOTHING_TEXT);
    return;
  }
  if (e.play) e.play->playPattern(e.state.currentPattern, *row);
}

// The row under the cursor, its four tracks heard at once as typed notes are.
void playCursorRow(Editor& e) {
  if (e.engine.isPlaying()) {
    showMessageLine(e, ROW_WHILE_PLAYING_TEXT);
    return;
  }
  const std::optional<uint16_t> row = playableRow(e.state, e.module);
  if (!row) {
    showMessageLine(e, END_ROW_PLAYS_NOTHING_TEXT);
    return;
  }
  for (int track = 0; track < int(TRACKS); ++track) previewTypedNote(e, track, *row);
}

}  // namespace

std::string notInSongText(int pattern) {
  return "Pattern " + decimalText(uint16_t(pattern), 3) + " is not in the order list.";
}

CursorPlace songPlaceAtCursor(const EditorState& state, const Module& module) {
  if (state.editMode == EDIT_ORDERS) {
    const int position = orderPosition(state);
    if (module.orderList[position] == 0) return {std::nullopt, std::string(SONG_ENDS_HERE_TEXT)};
    return {SongPlace{uint16_t(position), 0}, {}};
  }
  const std::optional<uint16_t> row = playableRow(state, module);
  if (!row) return {std::nullopt, std::string(END_ROW_PLAYS_NOTHING_TEXT)};
  // Arrange mode skips the search of the order list, so a pattern that is not in it can still be
  // played.
  if (state.arrangeOn) return {SongPlace{1, *row}, {}};
  // The position under the order cursor goes first, so a repeated pattern starts at the chosen
  // occurrence. With the order 3, 5, 3, 0 and pattern 3 shown, position 3 is kept, while position
  // 2 leads to the search, which finds position 1.
  int position = orderPosition(state);
  if (module.orderList[position] != state.currentPattern) {
    // The first position of the song that holds the pattern (the song ends at a 0).
    position = 1;
    // The bound is tested before the entry is read, so the list is not read past ORDER_POSITIONS.
    // Stopping at 0 leaves out patterns listed after the song's end.
    while (position <= ORDER_POSITIONS && module.orderList[position] != 0 &&
           module.orderList[position] != state.currentPattern)
      ++position;
    // The loop also stops at the bound or at a 0, so the match has to be tested once more.
    if (position > ORDER_POSITIONS || module.orderList[position] != state.currentPattern)
      return {std::nullopt, notInSongText(state.currentPattern)};
  }
  return {SongPlace{uint16_t(position), *row}, {}};
}

void registerPlayOperations(OperationTable& t) {
  using enum Operation;
  t.define(PLAY_SONG, playSong);
  t.define(PLAY_PATTERN, playPattern);
  t.define(PLAY_REPEAT, playRepeat);
  t.define(PLAY_SCOPE, playScope);
  t.define(STOP_PLAY, stopPlaying);
  t.define(PLAY_SONG_FROM_CURSOR, playSongFromCursor);
  t.define(PLAY_PATTERN_FROM_CURSOR, playPatternFromCursor);
  t.define(PLAY_CURSOR_ROW, playCursorRow);
  t.define(TOGGLE_RECORD, toggleRecord);
}

}  // namespace rux
