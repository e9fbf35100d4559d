#include "editor/screen_size.h"

#include <algorithm>

#include <string>

#include "editor/edit_cursor.h"
#include "editor/message_line.h"
#include "editor/status_area.h"

namespace rux {

namespace {

int currentPatternRows(const Editor& e) {
  return e.module.patterns[std::clamp(e.state.currentPattern, 0, PATTERNS - 1)].rows;
}

void applyLayout(Editor& e, const ScreenLayout& layout) {
  if (layout == e.screen.layout()) return;
  const bool rowsChanged = layout.rows != e.screen.rows();
  e.screen.setLayout(layout);
  // Trace's bar went with the old screen; Trace draws it again.
  e.state.traceBarLine = 0;
  e.state.setPatternLines(layout.patternLines, currentPatternRows(e));
  e.state.refreshMask = REFRESH_ALL;
  if (!e.editorScreenShown) return;  // it is painted when the editor takes the screen back
  if (rowsChanged) e.display.setMode(VideoMode::TEXT, layout.rows);
  // Painted at once, under an open window or menu too, which stays over it.
  e.screen.writeUnderWindow(true);
  paintRefreshMask(e);
  e.screen.writeUnderWindow(false);
  if (e.windowRedraw) e.windowRedraw();
}

}  // namespace

void followDisplaySize(Editor& e) {
  const ScreenLayout& now = e.screen.layout();
  applyLayout(e, screenLayout(e.display.textRows(), now.ega, now.lower));
}

void showLowerPart(Editor& e, LowerPart part) {
  const ScreenLayout& now = e.screen.layout();
  if (now.compact) applyLayout(e, screenLayout(now.rows, now.ega, part));
}

void keepEditCursorInView(Editor& e) {
  if (!editCursorCell(e.state, e.screen.layout()).shown()) showLowerPart(e, lowerPartOf(e.state.editMode));
}

void noteSwitchOutOfView(Editor& e, std::string_view name, bool on) {
  if (!e.screen.layout().topBoxes) showMessageLine(e, std::string(name) + (on ? ": On" : ": Off"));
}

}  // namespace rux
