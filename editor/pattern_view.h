#pragma once
// The 16 visible pattern rows on screen rows 22..37.
#include <string>

#include "editor/editor.h"
#include "editor/screen.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

inline constexpr int PATTERN_LINES = 16;
inline constexpr int PATTERN_FIRST_ROW = 22;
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
// each with its row number; with fewer than 16 the rest of the area is blanked first.
void paintPatternRows(Screen& screen, const Module& module, int pattern, int firstRow, int count);

// Trace's bar: the played row's line in the edit cursor's colour across the four tracks (line
// 1..16 of the window). Drawing it takes away the bar drawn before.
void drawTraceBar(Editor& editor, int line);
// Gives the bar's line its own colours back, and the edit cursor its highlight; nothing when
// no bar is drawn.
void clearTraceBar(Editor& editor);

}  // namespace rux
