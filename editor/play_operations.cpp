// Play control from the keys and the Play menu: play song, pattern, repeat, scope, stop, the
// row under the cursor, and the record switch.
#include "editor/editing_operations.h"
#include "editor/editor.h"
#include "editor/message_line.h"
#include "editor/pattern_editor.h"
#include "editor/play_operations.h"
#include "editor/play_view.h"
#include "editor/recording.h"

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
  EditorScopeView view(e);
  e.play->playScope(view);
}

void stopPlaying(Editor& e) {
  if (e.play) e.play->stopPlay();
}

// The row under the cursor, its four tracks heard at once as typed notes are.
void playCursorRow(Editor& e) {
  if (e.engine.isPlaying()) {
    showMessageLine(e, ROW_WHILE_PLAYING_TEXT);
    return;
  }
  const int row = cursorRow(e.state);
  if (row >= e.module.patterns[e.state.currentPattern].rows) {
    showMessageLine(e, END_ROW_PLAYS_NOTHING_TEXT);
    return;
  }
  for (int track = 0; track < int(TRACKS); ++track) previewTypedNote(e, track, row);
}

}  // namespace

void registerPlayOperations(OperationTable& t) {
  using enum Operation;
  t.define(PLAY_SONG, playSong);
  t.define(PLAY_PATTERN, playPattern);
  t.define(PLAY_REPEAT, playRepeat);
  t.define(PLAY_SCOPE, playScope);
  t.define(STOP_PLAY, stopPlaying);
  t.define(PLAY_CURSOR_ROW, playCursorRow);
  t.define(TOGGLE_RECORD, toggleRecord);
}

}  // namespace rux
