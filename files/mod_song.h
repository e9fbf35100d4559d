#pragma once
// A MOD's music in RUX's terms. The song is followed row by row in the order ProTracker plays
// it: speed and bpm as they come in play order, breaks to a row, jumps, pattern loops and
// delays, until the song ends or comes back to a row it has played. Every row played becomes
// one RUX row, so each cell can carry what the MOD's channel holds at that moment (its volume,
// its running effects) and RUX's patterns are the MOD's in the order they sound, each as long
// as it plays (at most 64 rows; identical ones are kept once).
#include <array>
#include <cstdint>
#include <vector>

#include "files/mod_layout.h"
#include "model/note_event.h"

namespace rux {

inline constexpr int MOD_PATTERN_ROWS = 64;
inline constexpr int MOD_CHANNELS = 4;

inline constexpr uint8_t NO_CELL_VOLUME = 0xFF;
// Scream Tracker 2's tempo effect, which an STM's A becomes: the byte sets the speed (its high
// nibble) and the tick rate (st2Bpm) at once.
inline constexpr uint8_t ST2_TEMPO = 0x10;

// One cell of a MOD pattern, decoded; an STM cell may also set the volume or stop the note.
struct ModSongCell {
  uint16_t period = 0;
  uint8_t instrument = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;
  uint8_t volume = NO_CELL_VOLUME;
  bool noteOff = false;

  static ModSongCell of(const ModEvent& e) { return {e.period, e.instrument, e.effect, e.parameter}; }
};
using ModPattern = std::array<ModSongCell, MOD_PATTERN_ROWS * MOD_CHANNELS>;

// What the translation reads of a MOD.
struct ModScore {
  std::vector<uint8_t> positions;     // the pattern of each position of the song
  std::vector<ModPattern> patterns;   // by MOD pattern number
  std::array<uint8_t, 32> volumes{};  // default volume 0..64 of instruments 1..31
  // Sample bytes in RUX per byte of the MOD's sample, by instrument (for the sample offset).
  std::array<double, 32> bytesPerModByte{};
  // NoiseTracker's pattern breaks ignore their row.
  bool breaksToFirstRow = false;
  // The timing the song starts with: ticks a row and the tick rate in bpm (2.5 / bpm seconds a
  // tick).
  int speed = 6;
  int bpm = 125;
};

// The song as RUX plays it.
struct RuxScore {
  std::vector<std::vector<NoteEvent>> patterns;  // RUX's patterns 1, 2, ...: rows × 4 events
  std::vector<uint8_t> order;                    // the RUX pattern of each order position
  uint16_t tempoWhole = 125;
  uint16_t tempoThousandths = 0;
  uint16_t signatureBottom = 16;
  bool cut = false;  // the song plays more rows than RUX's 255 patterns of 64 rows hold
};

RuxScore translateModSong(const ModScore& score);

// The MOD's period for one of RUX's notes: the Amiga's table in its three octaves, the
// equal-tempered period beyond them; 0 where no period is.
uint16_t modPeriodForNote(uint8_t note);

// Scream Tracker 2's tick rate for a tempo byte, in bpm (a tick lasts 2.5 / bpm seconds): 50
// ticks a second, less by a share of the byte's low nibble that its speed sets.
int st2Bpm(uint8_t tempo);

// RUX's note for a MOD period: the nearest semitone, C-2 (period 428) being RUX's C4; periods
// beyond the Amiga's three octaves go on into RUX's further octaves. NOTE_NONE outside
// octaves 1..9.
uint8_t ruxNoteForPeriod(uint16_t period);

}  // namespace rux
