#pragma once
// The notes of MOD files' periods and the periods of RUX's notes (the Amiga's periods are the
// engine's, engine/amiga_periods.h).
#include <array>
#include <cstdint>

#include "engine/amiga_periods.h"
#include "model/note_event.h"

namespace rux {

// How far from a table entry a period is still read as its note.
inline constexpr uint16_t PERIOD_TOLERANCE = 39;

namespace detail {
// For each period, the note the widening search finds: for d = 0, 1, ... 39 the table is
// scanned semitone by semitone, within a semitone octave by octave, for period − d or
// period + d, and the first hit wins. That is the first entry, in scan order, at the least
// distance.
constexpr std::array<uint8_t, MOD_PERIOD_FIELD_MAX + 1> makePeriodNotes() {
  std::array<uint8_t, MOD_PERIOD_FIELD_MAX + 1> notes{};
  for (uint8_t& note : notes) note = NOTE_NONE;
  // Only periods within the tolerance of the table's ends can hit.
  for (int period = AMIGA_TABLE_LOWEST_PERIOD - PERIOD_TOLERANCE;
       period <= AMIGA_TABLE_HIGHEST_PERIOD + PERIOD_TOLERANCE; ++period) {
    uint8_t note = NOTE_NONE;
    int best = PERIOD_TOLERANCE + 1;
    for (int s = 0; s < 12; ++s)
      for (int o = 0; o < 3; ++o) {
        int d = AMIGA_PERIODS[o][s] > period ? AMIGA_PERIODS[o][s] - period : period - AMIGA_PERIODS[o][s];
        if (d < best) {
          best = d;
          note = noteOf(uint8_t(o + FIRST_AMIGA_OCTAVE), uint8_t(s));
        }
      }
    notes[period] = note;
  }
  return notes;
}
inline constexpr std::array<uint8_t, MOD_PERIOD_FIELD_MAX + 1> PERIOD_NOTES = makePeriodNotes();
}  // namespace detail

// The note for a MOD period, NOTE_NONE when no table entry lies within the tolerance.
inline uint8_t noteForPeriod(uint16_t period) { return detail::PERIOD_NOTES[period & MOD_PERIOD_FIELD_MAX]; }

// The period for a RUX note, 0 when the note lies outside the table.
inline uint16_t periodForNote(uint8_t note) {
  int octave = noteOctave(note), semitone = noteSemitone(note);
  if (octave < FIRST_AMIGA_OCTAVE || octave >= FIRST_AMIGA_OCTAVE + int(AMIGA_PERIODS.size()) || semitone > 11)
    return 0;
  return AMIGA_PERIODS[octave - FIRST_AMIGA_OCTAVE][semitone];
}

}  // namespace rux
