#include "editor/input_wait.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "editor/level_meters.h"
#include "editor/pattern_view.h"
#include "editor/screen_size.h"
#include "editor/status_area.h"
#include "engine/play_control.h"

namespace rux {

namespace {

using namespace std::chrono_literals;

// How long one wait blocks: while a song plays the status moves about 50 times a second;
// idle, RUX only wakes to look at the clock now and then.
constexpr auto PLAYING_WAIT = 20ms;
constexpr auto IDLE_WAIT = 1000ms;

bool sameCell(const MousePress& a, const MousePress& b) { return a.x / 8 == b.x / 8 && a.y / 8 == b.y / 8; }

// A button went down or up: whether the main loop hears of it. A press is not reported under a
// window; a release only where it ends a drag, on another cell than its press. A release whose
// press the terminal library did not report (the two came at once) counts as a press there.
bool takeButton(Editor& editor, MousePress& press) {
  const std::optional<MousePress> down = editor.buttonDown;
  if (press.released && !down) press.released = false;
  const bool underWindow = editor.state.screenState == SCREEN_WINDOW;
  editor.buttonDown = press.released || underWindow ? std::nullopt : std::optional(press);
  if (underWindow) return false;
  return !(press.released && sameCell(*down, press));
}

// Steps 2 and 3 of the wait: a key, or a mouse press or the wheel.
bool takeInput(Editor& editor, uint8_t& key) {
  if (keyPressed(editor)) {
    key = readKey(editor);
    // 0xFE and 0xFF are RUX's own event codes; typed, they mean nothing.
    return key < MOUSE_EVENT;
  }
  if (auto press = editor.display.takeMousePress()) {
    if (press->wheel != 0) {
      // Under a window only a file list takes anything of the mouse: the wheel.
      if (editor.state.screenState == SCREEN_WINDOW && !editor.windowTakesWheel) return false;
    } else if (!takeButton(editor, *press)) {
      return false;
    }
    editor.lastPress = *press;
    key = MOUSE_EVENT;
    return true;
  }
  return false;
}

// Shift and Ctrl with each cursor key, and the key alone.
struct ModifiedScan {
  uint8_t shifted, withCtrl, plain;
};
constexpr ModifiedScan MODIFIED_SCANS[] = {
    {SCAN_SHIFT_HOME, SCAN_CTRL_HOME, SCAN_HOME},    {SCAN_SHIFT_UP, SCAN_CTRL_UP, SCAN_UP},
    {SCAN_SHIFT_PGUP, SCAN_CTRL_PGUP, SCAN_PGUP},    {SCAN_SHIFT_LEFT, SCAN_CTRL_LEFT, SCAN_LEFT},
    {SCAN_SHIFT_RIGHT, SCAN_CTRL_RIGHT, SCAN_RIGHT}, {SCAN_SHIFT_END, SCAN_CTRL_END, SCAN_END},
    {SCAN_SHIFT_DOWN, SCAN_CTRL_DOWN, SCAN_DOWN},    {SCAN_SHIFT_PGDN, SCAN_CTRL_PGDN, SCAN_PGDN},
};

}  // namespace

uint8_t plainScan(uint8_t scan) {
  for (const ModifiedScan& m : MODIFIED_SCANS)
    if (scan == m.shifted || scan == m.withCtrl) return m.plain;
  return scan;
}

bool keyPressed(Editor& editor) { return editor.pendingScan != 0 || editor.display.keyPending(); }

uint8_t readKey(Editor& editor) {
  if (editor.pendingScan != 0) {
    uint8_t scan = editor.pendingScan;
    editor.pendingScan = 0;
    return scan;
  }
  std::optional<PcKey> key;
  while (!(key = editor.display.takeKey())) {
    presentScreen(editor);
    if (!editor.display.waitForInput(IDLE_WAIT) && !editor.display.keyPending()) {
      editor.inputEnded = true;
      editor.state.quitRequested = true;
      return KEY_ESC;
    }
  }
  if (key->character != 0) return key->character;
  if (key->scan == 0) return 3;  // Ctrl-Break
  editor.pendingScan = key->scan;
  return 0;
}

uint8_t waitInput(Editor& editor) {
  bool traceDue = false;
  for (;;) {
    uint8_t key = 0;
    if (takeInput(editor, key)) return key;
    if (editor.inputEnded) return KEY_ESC;

    // A terminal made larger or smaller gets its layout at once, whatever is open.
    if (editor.editorScreenShown) followDisplaySize(editor);
    // A song that ended by itself lets the sound device go.
    if (editor.play) editor.play->noticeEnd();
    bool playing = editor.engine.isPlaying();
    if (editor.state.screenState == SCREEN_NORMAL) {
      // Trace's bar goes once the song stops or Trace is switched off.
      if (!(playing && editor.state.traceOn)) clearTraceBar(editor);
      std::lock_guard lock(editor.engine.mutex());
      if (playing)
        paintPlayStatus(editor);
      else
        drawLevelMeters(editor.screen, editor.engine, editor.module.arena);
    }
    // Trace moves the pattern window once per status update, not as fast as the loop can go.
    if (traceDue && editor.state.traceOn && playing && editor.state.screenState == SCREEN_NORMAL) return TRACE_EVENT;

    // The output a typed note opened is let go after a while without one.
    std::chrono::milliseconds wait = playing ? PLAYING_WAIT : IDLE_WAIT;
    if (editor.play)
      if (auto due = editor.play->closeIdlePreview(PlayControl::Clock::now())) wait = std::min(wait, *due);
    presentScreen(editor);
    if (!editor.display.waitForInput(wait)) {
      editor.inputEnded = true;
      editor.state.quitRequested = true;
    }
    traceDue = true;
  }
}

PcKey waitKey(Editor& editor) {
  uint8_t key = waitInput(editor);
  if (key != 0) return {key, 0};
  return {0, plainScan(waitInput(editor))};
}

void presentScreen(Editor& editor) {
  if (editor.display.mode() == VideoMode::TEXT) editor.display.presentText(editor.screen.cells());
}

}  // namespace rux
