#pragma once
// Songs built in memory for the tests, laid out by the arena layout: patterns of empty rows,
// sample data in packed blocks, and the events to put into them.
#include <cstdint>
#include <functional>
#include <vector>

#include "model/module.h"
#include "model/note_event.h"

namespace rux::test {

// An event of a test song.
NoteEvent note(uint8_t noteByte, uint8_t sample = 0, uint8_t effect = 0, uint8_t parameter = 0,
               uint8_t volume = NORMAL_VOLUME);
NoteEvent effectOnly(uint8_t effect, uint8_t parameter);

// Patterns 1..255 with the given row counts (the others none), packed upward from pattern 0,
// every row empty and every endRow written.
void layoutPatterns(Module& module, const std::function<int(int pattern)>& rowsOf);
// A sample's data and loop points into a slot; the blocks are packed again below arenaTop, as
// the module loader packs them, and every slot keeps its data.
void placeSample(Module& module, int slot, const std::vector<uint8_t>& data, uint16_t loopStart = NO_LOOP,
                 uint16_t loopEnd = NO_LOOP);
// A song that fills the arena to its last paragraph: patterns 1..patterns of 64 rows, a
// note on each, every one in the order list, and samples of a sawtooth in as many slots as
// the rest takes (none above 65535 bytes).
void fillToTheLastParagraph(Module& module, int patterns);
// The bytes a slot holds.
std::vector<uint8_t> sampleData(const Module& module, int slot);

}  // namespace rux::test
