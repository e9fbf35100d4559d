// Play control from the keys and the Play menu: play song, pattern, repeat, scope, stop.
#include "editor/editor.h"
#include "editor/play_view.h"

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

}  // namespace

void registerPlayOperations(OperationTable& t) {
  using enum Operation;
  t.define(PLAY_SONG, playSong);
  t.define(PLAY_PATTERN, playPattern);
  t.define(PLAY_REPEAT, playRepeat);
  t.define(PLAY_SCOPE, playScope);
  t.define(STOP_PLAY, stopPlaying);
}

}  // namespace rux
