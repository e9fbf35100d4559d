/*
 * Keeps the cursor and digit rules for a table of MIDI programs that is stored from 0 but shown
 * and typed from 1. Lines and columns both wrap round, and a column move never changes the line.
 */
#include "editor/programs_fields.h"

#include "engine/number_text.h"

namespace rux {

std::string programLine(const std::array<uint8_t, MIDI_CHANNELS>& programs, int channel) {
  return decimalText(uint16_t(channel), 2) + ": " + decimalText(uint16_t(programs[std::size_t(channel - 1)] + 1), 3);
}

void programsUp(ProgramsCursor& cursor) { cursor.line = cursor.line == 1 ? ProgramsCursor::LINES : cursor.line - 1; }

void programsDown(ProgramsCursor& cursor) { cursor.line = cursor.line == ProgramsCursor::LINES ? 1 : cursor.line + 1; }

void programsLeft(ProgramsCursor& cursor) {
  cursor.column = cursor.column == ProgramsCursor::HUNDREDS ? ProgramsCursor::UNITS : cursor.column - 1;
}

void programsRight(ProgramsCursor& cursor) {
  cursor.column = cursor.column == ProgramsCursor::UNITS ? ProgramsCursor::HUNDREDS : cursor.column + 1;
}

void programsEnter(ProgramsCursor& cursor) {
  cursor.column = ProgramsCursor::HUNDREDS;
  programsDown(cursor);
}

void programsType(std::array<uint8_t, MIDI_CHANNELS>& programs, ProgramsCursor& cursor, int key) {
  if (key < '0' || key > '9') return;
  uint8_t& entry = programs[std::size_t(cursor.line - 1)];
  std::string digits = decimalText(uint16_t(entry + 1), 3);
  // The digit is tried on the shown text first: with 064, a 1 on the units gives 061 and stores
  // 60, but a 1 on the hundreds gives 164, which is refused and leaves the cursor where it is.
  digits[std::size_t(cursor.column - ProgramsCursor::HUNDREDS)] = char(key);
  int number = std::stoi(digits);
  if (number < 1 || number > 128) return;
  entry = uint8_t(number - 1);
  programsRight(cursor);
}

}  // namespace rux
