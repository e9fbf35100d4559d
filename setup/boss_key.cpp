#include "setup/boss_key.h"

#include "editor/input_wait.h"
#include "editor/video.h"

namespace rux {

void bossKey(Editor& e) {
  setEditorVideo(e, 25);
  releaseScreen(e);
  e.run(Operation::STOP_PLAY);
  e.state.screenState = SCREEN_WINDOW;
  e.screen.putText(1, 0, "Internal stack failure");
  e.screen.putText(2, 0, "System halted");
  presentScreen(e);
  // Both halves of an extended key are taken, so that its scan code is not read as a key.
  PcKey key;
  do key = waitKey(e);
  while (key.character == TRACE_EVENT && key.scan == 0);
  editorScreenSetUp(e);
  e.state.screenState = SCREEN_NORMAL;
  e.state.refreshMask = REFRESH_ALL;
}

}  // namespace rux
