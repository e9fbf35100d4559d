/*
 * Runs the editor as one loop: each pass updates the linked pattern view, paints what refreshMask
 * marks, waits for input and dispatches it. Handlers such as followPlayback set mask bits, which
 * the next pass paints. Keys become operations for runCommand, while mouse presses and trace
 * events are handled directly. The direct engine calls are made under the engine's mutex.
 */
#include "editor/main_loop.h"

#include <mutex>

#include "editor/dispatch_table.h"
#include "editor/input_wait.h"
#include "editor/menus.h"
#include "editor/mouse_cursor.h"
#include "editor/pattern_view.h"
#include "editor/status_area.h"
#include "editor/undo_commands.h"
#include "editor/video.h"
#include "engine/sample_table.h"

namespace rux {

namespace {

// A press on a menu title opens the menu; one in an editing window moves the edit cursor, and
// a drag there marks a block; the wheel scrolls the pattern window.
void takePress(Editor& e) {
  if (e.lastPress.wheel != 0) {
    turnWheel(e);
    return;
  }
  if (e.lastPress.released) {
    markDraggedBlock(e);
    return;
  }
  // Text rows are 8 units high: y 0..7 is row 0, the menu bar, and y 8 starts row 1.
  if (e.lastPress.y / 8 != 0) {
    moveEditCursorToPress(e);
    return;
  }
  if (int menu = menuAtTitle(e.lastPress.x / 8)) {
    e.state.currentMenu = menu;
    openMenu(e);
  }
}

int patternRows(const Editor& e, int pattern) {
  return pattern >= 0 && pattern < PATTERNS ? e.module.patterns[pattern].rows : 0;
}

}  // namespace

void runEditor(Editor& e) {
  e.state.linkPatterns = false;
  e.state.traceOn = false;
  e.state.currentMenu = 1;
  e.state.currentItem = 1;
  e.state.trackOn = {true, true, true, true};
  {
    std::lock_guard lock(e.engine.mutex());
    e.engine.buildVolumeTables(e.module.header.masterVolume);
  }
  editorReset(e);
  enterEditor(e);
  mainLoop(e);
  leaveEditor(e);
}

void enterEditor(Editor& e) { editorScreenSetUp(e); }

void mainLoop(Editor& e) {
  while (!e.state.quitRequested) {
    linkPatternView(e);
    if (e.state.refreshMask != 0) paintRefreshMask(e);
    uint8_t key = waitInput(e);
    // The returned key is dropped when input has ended, so nothing is dispatched from it.
    if (e.inputEnded) break;
    dispatchKey(e, key);
  }
}

void leaveEditor(Editor& e) {
  releaseScreen(e);
  e.run(Operation::STOP_PLAY);
  setEditorVideo(e, 25);
  setNormalMode(e);
}

void dispatchKey(Editor& e, uint8_t key) {
  if (key == MOUSE_EVENT) {
    takePress(e);
    return;
  }
  if (key == TRACE_EVENT) {
    PlayedRow played;
    {
      // Only the copy is made under this lock; followPlayback then works without holding it.
      std::lock_guard lock(e.engine.mutex());
      played = e.engine.lastPlayedRow();
    }
    // The engine's row counts from 0 and followPlayback's from 1, so row 0 is passed as 1.
    followPlayback(e, played.position, played.row + 1);
    return;
  }
  std::optional<Operation> op;
  if (key == 0) {
    e.key = waitInput(e);
    op = extendedKeyOperation(e.key);
  } else {
    e.key = key;
    op = characterOperation(key);
    // This character's delete works only in the note editor; in other modes the key runs no
    // command.
    if (op == Operation::DELETE_ROW_AT_CURSOR && e.state.editMode != EDIT_NOTES) op.reset();
  }
  if (op) runCommand(e, *op);
}

void editorReset(Editor& e) {
  e.state.resetCursors();
  e.mark.unmark();
  std::lock_guard lock(e.engine.mutex());
  e.engine.buildStepTables(e.config.pHertz(), e.config.iHertz());
  sendSampleTable(e.module, e.engine);
}

void followPlayback(Editor& e, int playPosition, int playRow) {
  EditorState& s = e.state;
  if (playPosition >= 1 && playPosition <= ORDER_POSITIONS)
    s.currentPattern = s.playingPattern(e.module.orderList[playPosition]);
  // The old bar goes before showPlayedRow can move the cursor line, at which the new one is drawn.
  clearTraceBar(e);
  if (s.editMode == EDIT_NOTES) e.run(Operation::HIDE_EDIT_CURSOR);
  s.showPlayedRow(patternRows(e, s.currentPattern), playRow);
  drawTraceBar(e, s.cursorLine);
  e.run(Operation::SHOW_EDIT_CURSOR);
  s.refreshMask |= REFRESH_PATTERN | REFRESH_PATTERN_NUMBER | REFRESH_LENGTH | REFRESH_ROW_NUMBER;
}

void linkPatternView(Editor& e) {
  EditorState& s = e.state;
  if (!s.linkPatterns || s.editMode != EDIT_ORDERS) return;
  int position = s.orderTop + s.orderLine - 1;
  if (position < 1 || position > ORDER_POSITIONS || e.module.orderList[position] == 0) return;
  s.currentPattern = e.module.orderList[position];
  s.topRow = 0;
  s.refreshMask |= REFRESH_PATTERN | REFRESH_PATTERN_NUMBER | REFRESH_LENGTH;
  if (patternRows(e, s.currentPattern) + 1 < s.cursorLine) s.cursorLine = 1;
}

}  // namespace rux
