#pragma once
// The 16 visible pattern rows on screen rows 22..37.
#include <string>

#include "editor/screen.h"
#include "model/module.h"
#include "model/note_event.h"

namespace rux {

inline constexpr int PATTERN_LINES = 16;
inline constexpr int PATTERN_FIRST_ROW = 22;
// Screen column of track t's field (its note name).
constexpr int trackFieldColumn(int track) { return 7 + 17 * track; }

// The 14 cells of one event's field: "C#4  05 A10 40"; cells 3, 4, 7 and 11 are returned as
// spaces (the screen leaves them to the template).
std::string eventFieldText(const NoteEvent& event);

// Paints count rows (the pattern's rows including its endRow) of a pattern from row firstRow;
// with fewer than 16 the rest of the area is blanked first.
void paintPatternRows(Screen& screen, const Module& module, int pattern, int firstRow, int count);

}  // namespace rux
