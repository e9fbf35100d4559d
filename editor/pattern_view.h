#pragma once
// The visible pattern rows: the 16 lines on screen rows 22..37 of the 80 × 50 screen, as many
// as the layout gives the window on others (Screen::layout()).
#include <string>

#include "editor/editor.h"
#include "editor/screen.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

// Screen column of track t's field (its note name).
constexpr int trackFieldColumn(int track) { return 7 + 17 * track; }
// The row number (001..) of each line stands in the margin left of the window.
inline constexpr int ROW_NUMBER_COLUMN = 1;
inline constexpr int ROW_NUMBER_DIGITS = 3;
// The cells inside the window's frame on one line: Trace's bar covers them.
inline constexpr int PATTERN_INNER_FIRST_COLUMN = 6;
inline constexpr int PATTERN_INNER_LAST_COLUMN = 72;

// The 14 cells of one event's field: "C#4  05 A10 40"; cells 3, 4, 7 and 11 are returned as
// spaces (the screen leaves them to the template).
std::string eventFieldText(const NoteEvent& event);

// Paints count rows (the pattern's rows including its endRow) of a pattern from row firstRow,
// each with its row number; with fewer than the window's lines the rest of the area is blanked
// first.
void paintPatternRows(Screen& screen, const Module& module, int pattern, int firstRow, int count);

// Trace's bar: the played row's line in the edit cursor's colour across the four tracks (a line
// of the window, from 1). Drawing it takes away the bar drawn before.
void drawTraceBar(Editor& editor, int line);
// Gives the bar's line its own colours back, and the edit cursor its highlight; nothing when
// no bar is drawn.
void clearTraceBar(Editor& editor);

}  // namespace rux
