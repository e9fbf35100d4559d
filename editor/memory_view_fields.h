#pragma once
// The memory view's rules without the window: the text of one slot line, the cursor moves
// over the editable columns, and what a typed key does to the slot under the cursor.
//
// Columns k of a line (screen column 20 + k): 1..12 name, 25..27 volume digits, 43 Akai mark,
// 44..45 MIDI channel digits, 48..50 MIDI note (name, sharp, octave).
#include <string>

#include "model/module.h"

namespace rux {

struct MemoryViewCursor {
  static constexpr int LINES = SAMPLE_SLOTS;
  int line = 1;  // slot line − 1 is the slot
  int column = 1;
};

inline constexpr int MEMORY_VIEW_FIRST_COLUMN = 17;  // screen column of the slot number

// Screen columns 17..70 of the slot's line: number, name, length, volume, loop, Akai mark,
// MIDI channel and note.
std::string memoryViewLine(const SampleSlot& slot, int number);
// The three cells of a MIDI note ("E 4", "C#5"), "---" for none.
std::string midiNoteText(uint8_t midiNote);

void memoryViewUp(MemoryViewCursor& cursor);
void memoryViewDown(MemoryViewCursor& cursor);
void memoryViewLeft(MemoryViewCursor& cursor);
void memoryViewRight(MemoryViewCursor& cursor);
void memoryViewEnter(MemoryViewCursor& cursor);
// A typed key (character code) at the cursor; keys outside 32..41, 45..57 and 64..126 and
// keys a field refuses change nothing.
void memoryViewType(SampleSlot& slot, MemoryViewCursor& cursor, int key);

}  // namespace rux
