/*
 * Converts single MOD cells to events and back through one table, PROTRACKER_LETTERS:
 * protrackerEvent indexes it by command, modCommandOf searches it by letter. The parameters of
 * EFFECT_B and EFFECT_C are changed one way on import and the opposite way in modCellOf, so the
 * two must be edited together.
 */
#include "files/protracker_cells.h"

#include <algorithm>

#include "files/mod_song.h"

namespace rux {

namespace {

constexpr int MOD_ROWS = 64;

uint8_t modCommandOf(uint8_t letter) {
  for (uint8_t command = 0; command < 16; ++command)
    if (PROTRACKER_LETTERS[command] == letter && letter != EFFECT_NONE) return command;
  return 0;
}

}  // namespace

NoteEvent protrackerEvent(const ModEvent& cell, uint8_t instrumentVolume) {
  NoteEvent e = EMPTY_EVENT;
  if (cell.period != 0) e.setNote(ruxNoteForPeriod(cell.period));
  if (cell.instrument >= 1 && cell.instrument < 32) {
    e.setSample(cell.instrument);
    e.setVolume(std::min<uint8_t>(instrumentVolume, NORMAL_VOLUME));
  }
  uint8_t p = cell.parameter;
  const uint8_t letter = PROTRACKER_LETTERS[cell.effect & 15];
  // Command 0 with parameter 0 is a MOD cell's way of holding no effect, so it must not become an
  // EFFECT_L.
  if (letter == EFFECT_NONE || (letter == EFFECT_L && p == 0)) return e;
  if (letter == EFFECT_B) p = uint8_t(p + 1);
  if (letter == EFFECT_C) {
    // The row in decimal digits; one beyond the pattern is its first.
    const int row = (p >> 4) * 10 + (p & 15);
    // 0x32 gives 3 * 10 + 2 = 32, while 0x64 gives 64, outside 0..63, and becomes 0.
    p = uint8_t(row < MOD_ROWS ? row : 0);
  }
  e.setEffect(letter);
  e.setParameter(p);
  return e;
}

ModEvent modCellOf(const NoteEvent& e) {
  ModEvent cell;
  cell.period = modPeriodForNote(e.note());
  cell.instrument = e.sample();
  if (e.effect() == EFFECT_NONE) return cell;
  cell.effect = modCommandOf(e.effect());
  uint8_t p = e.parameter();
  if (e.effect() == EFFECT_B) p = uint8_t(p - 1);
  if (e.effect() == EFFECT_C) p = uint8_t((p / 10) << 4 | (p % 10));
  cell.parameter = p;
  return cell;
}

}  // namespace rux
