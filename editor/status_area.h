#pragma once
// The status area of the editor screen: the fields refreshMask names, and the play status
// (clock, bar counter, played row, pattern and position, sample names, meters).
#include <cstdint>
#include <string>

#include "editor/editor.h"

namespace rux {

// Paints the items of refreshMask in RUX's order (bit 15, 14, 0, 1 .. 13, 16, 17, then the
// message line, bit 18, the piano-key fields, bit 19, the block's colour, bit 20, which comes
// with every repaint of the rows and positions, and the record mark, bit 21) and clears it.
void paintRefreshMask(Editor& editor);

// "mmm", "ss" and "ttt" of the clock for a tick total at ticksPerSecond.
struct ClockText {
  std::string minutes, seconds, milliseconds;
};
ClockText clockText(uint32_t elapsedTicks, uint32_t ticksPerSecond);
// The output ticks per second the clock counts: 768 for the MIDI outputs, else PHertz.
uint32_t clockRate(const ConfigBlock& config);
// "bbbb" and "rr" of the bar counter for the rows played.
struct BarText {
  std::string bar, row;
};
BarText barText(uint32_t rowsPlayed, uint16_t signatureTop);

// The play status while a song plays and no window is open; the caller holds the engine lock.
void paintPlayStatus(Editor& editor);

}  // namespace rux
