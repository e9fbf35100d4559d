/*
 * Converts between MOD periods and note bytes, which hold the octave in the high nibble and the
 * semitone in the low one.
 */
#include "files/mod_song.h"

#include <cmath>

#include "files/mod_periods.h"

namespace rux {

uint8_t ruxNoteForPeriod(uint16_t period) {
  if (period == 0) return NOTE_NONE;
  const long semitones = std::lround(12 * std::log2(double(AMIGA_PERIOD_C4) / period));
  // Rounds the octave down for negative distances too: semitones -1 gives octave 3 and semitone
  // 11, where plain division would give octave 4 and semitone -1.
  const long octave = 4 + (semitones >= 0 ? semitones / 12 : -((11 - semitones) / 12));
  const long semitone = semitones - (octave - 4) * 12;
  if (octave < 1 || octave > 9) return NOTE_NONE;
  return uint8_t(octave * 16 + semitone);
}

uint16_t modPeriodForNote(uint8_t note) {
  if (note == NOTE_NONE || note == NOTE_OFF || note == NOTE_END || noteSemitone(note) > 11) return 0;
  if (uint16_t table = periodForNote(note)) return table;
  const int semitones = (noteOctave(note) - 4) * 12 + noteSemitone(note);
  const long period = std::lround(AMIGA_PERIOD_C4 / std::pow(2.0, semitones / 12.0));
  return period >= 1 && period <= MOD_PERIOD_FIELD_MAX ? uint16_t(period) : 0;
}

}  // namespace rux
