#pragma once
// The MIDI programs window's rules without the window: the cursor over the three digits of
// each channel's program number and what a digit does there.
#include <array>
#include <cstdint>
#include <string>

#include "model/module.h"

namespace rux {

struct ProgramsCursor {
  static constexpr int LINES = MIDI_CHANNELS;
  static constexpr int HUNDREDS = 40;  // screen columns of the three digits
  static constexpr int UNITS = 42;
  int line = 1;  // channel
  int column = HUNDREDS;
};

// "CC: PPP": the channel and its program number (entry + 1), from screen column 36.
std::string programLine(const std::array<uint8_t, MIDI_CHANNELS>& programs, int channel);

void programsUp(ProgramsCursor& cursor);
void programsDown(ProgramsCursor& cursor);
void programsLeft(ProgramsCursor& cursor);
void programsRight(ProgramsCursor& cursor);
void programsEnter(ProgramsCursor& cursor);
// A digit replaces the digit under the cursor; the number is taken when it lies in 1..128,
// and the cursor moves right. Any other number or key changes nothing.
void programsType(std::array<uint8_t, MIDI_CHANNELS>& programs, ProgramsCursor& cursor, int key);

}  // namespace rux
