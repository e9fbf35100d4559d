// The operations of the main loop itself: leaving, Trace, the track switches, the menus and
// the key help.
#include <mutex>
#include <string>

#include "editor/editor.h"
#include "editor/key_help.h"
#include "editor/menus.h"
#include "editor/message_line.h"
#include "editor/screen_size.h"

namespace rux {

namespace {

constexpr std::string_view EVERY_PART_SHOWN_TEXT = "Alt-Z: every box is on the screen already.";

void exitRux(Editor& e) { e.state.quitRequested = true; }

void toggleTrace(Editor& e) {
  e.state.traceOn = !e.state.traceOn;
  e.state.refreshMask |= REFRESH_TRACE;
  noteSwitchOutOfView(e, "Trace", e.state.traceOn);
}

template <int TRACK>
void toggleTrack(Editor& e) {
  bool on = !e.state.trackOn[TRACK - 1];
  e.state.trackOn[TRACK - 1] = on;
  {
    std::lock_guard lock(e.engine.mutex());
    e.engine.setTrackEnabled(TRACK, on);
  }
  e.state.refreshMask |= REFRESH_TRACKS;
  noteSwitchOutOfView(e, "Track " + std::to_string(TRACK), on);
}

void showModeKeys(Editor& e) { showKeyHelp(e, HelpMode(e.state.editMode)); }

// A screen of 50 rows and more shows every part; a compact one goes round them.
void showNextLowerPart(Editor& e) {
  const ScreenLayout& layout = e.screen.layout();
  if (!layout.compact) {
    showMessageLine(e, EVERY_PART_SHOWN_TEXT);
    return;
  }
  showLowerPart(e, nextLowerPart(layout.lower, layout.ega));
}

template <int MENU>
void openGivenMenu(Editor& e) {
  e.state.currentMenu = MENU;
  openMenu(e);
}

}  // namespace

void registerMainLoopOperations(OperationTable& t) {
  using enum Operation;
  t.define(EXIT, exitRux, {.replacesSong = true});
  t.define(TOGGLE_TRACE, toggleTrace);
  t.define(TOGGLE_TRACK_1, toggleTrack<1>);
  t.define(TOGGLE_TRACK_2, toggleTrack<2>);
  t.define(TOGGLE_TRACK_3, toggleTrack<3>);
  t.define(TOGGLE_TRACK_4, toggleTrack<4>);
  t.define(OPEN_CURRENT_MENU, openMenu);
  t.define(OPEN_FILE_MENU, openGivenMenu<MENU_FILE>);
  t.define(OPEN_PLAY_MENU, openGivenMenu<MENU_PLAY>);
  t.define(OPEN_EDIT_MENU, openGivenMenu<MENU_EDIT>);
  t.define(OPEN_SAMPLES_MENU, openGivenMenu<MENU_SAMPLES>);
  t.define(OPEN_OPTIONS_MENU, openGivenMenu<MENU_OPTIONS>);
  t.define(OPEN_SETUP_MENU, openGivenMenu<MENU_SETUP>);
  t.define(SHOW_KEY_HELP, showModeKeys);
  t.define(NEXT_LOWER_PART, showNextLowerPart);
}

// Each definition may give its operation's OperationRules, which the main loop's commands
// follow for undo and for the question before a changed song goes (operation_table.h).
void registerEditorOperations(OperationTable& t) {
  registerMainLoopOperations(t);
  registerPlayOperations(t);
  registerEditingOperations(t);
  registerFileOperations(t);
  registerUndoOperations(t);
  registerPianoKeyOperations(t);
  registerBlockOperations(t);
}

}  // namespace rux
