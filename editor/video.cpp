#include "editor/video.h"

#include <algorithm>

#include "editor/screen_size.h"

namespace rux {

namespace {

// A freshly set text mode: spaces in light grey on black.
void clearCells(Screen& screen) {
  for (int r = 0; r < std::max(screen.rows(), SCREEN_ROWS); ++r)
    for (int c = 0; c < SCREEN_COLUMNS; ++c) screen.setCell(r, c, ' ', 0x07);
}

}  // namespace

void setEditorVideo(Editor& e, int lines) {
  clearCells(e.screen);
  e.editorScreenShown = lines == 50;
  e.display.setMode(VideoMode::TEXT, lines == 50 ? e.screen.rows() : 25);
}

void setNormalMode(Editor& e) {
  e.editorScreenShown = false;
  clearCells(e.screen);
  e.display.setMode(VideoMode::NORMAL, 25);
}

void hideCursor(Editor& e) { e.display.setCursorVisible(false); }

void restoreCursor(Editor& e) { e.display.setCursorVisible(true); }

void editorScreenSetUp(Editor& e) {
  followDisplaySize(e);
  setEditorVideo(e, 50);
  // With a mouse the PC's text cursor is the pointer; the terminal draws its own pointer, so
  // the text cursor stays hidden either way.
  hideCursor(e);
}

// The terminal's cursor comes back for whoever gets the terminal, mouse or not.
void releaseScreen(Editor& e) { restoreCursor(e); }

}  // namespace rux
