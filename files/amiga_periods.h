#pragma once
// The Amiga period table of MOD files: octaves 1..3 of the MOD are RUX's octaves 3..5.
#include <array>
#include <cstdint>

#include "model/note_event.h"

namespace rux {

inline constexpr std::array<std::array<uint16_t, 12>, 3> AMIGA_PERIODS{{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
}};
inline constexpr int FIRST_MOD_OCTAVE = 3;  // RUX's octave of the table's first row
inline constexpr uint16_t PERIOD_TOLERANCE = 39;
inline constexpr uint16_t HIGHEST_PERIOD = 0x0FFF;

namespace detail {
// For each period, the note the widening search finds: for d = 0, 1, ... 39 the table is
// scanned semitone by semitone, within a semitone octave by octave, for period − d or
// period + d, and the first hit wins. That is the first entry, in scan order, at the least
// distance.
constexpr std::array<uint8_t, HIGHEST_PERIOD + 1> makePeriodNotes() {
  std::array<uint8_t, HIGHEST_PERIOD + 1> notes{};
  for (uint8_t& note : notes) note = NOTE_NONE;
  // Only periods within the tolerance of the table's ends can hit.
  for (int period = 113 - PERIOD_TOLERANCE; period <= 856 + PERIOD_TOLERANCE; ++period) {
    uint8_t note = NOTE_NONE;
    int best = PERIOD_TOLERANCE + 1;
    for (int s = 0; s < 12; ++s)
      for (int o = 0; o < 3; ++o) {
        int d = AMIGA_PERIODS[o][s] > period ? AMIGA_PERIODS[o][s] - period : period - AMIGA_PERIODS[o][s];
        if (d < best) {
          best = d;
          note = noteOf(uint8_t(o + FIRST_MOD_OCTAVE), uint8_t(s));
        }
      }
    notes[period] = note;
  }
  return notes;
}
inline constexpr std::array<uint8_t, HIGHEST_PERIOD + 1> PERIOD_NOTES = makePeriodNotes();
}  // namespace detail

// The note for a MOD period, NOTE_NONE when no table entry lies within the tolerance.
inline uint8_t noteForPeriod(uint16_t period) { return detail::PERIOD_NOTES[period & HIGHEST_PERIOD]; }

// The period for a RUX note, 0 when the note lies outside the table.
inline uint16_t periodForNote(uint8_t note) {
  int octave = noteOctave(note), semitone = noteSemitone(note);
  if (octave < FIRST_MOD_OCTAVE || octave >= FIRST_MOD_OCTAVE + 3 || semitone > 11) return 0;
  return AMIGA_PERIODS[octave - FIRST_MOD_OCTAVE][semitone];
}

}  // namespace rux
