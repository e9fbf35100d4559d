#pragma once
// A MOD's music as the imports read it: its positions and patterns, decoded cell by cell, and the
// instruments' volumes; the song in RUX's patterns (each MOD or STM pattern cell for cell, see
// protracker_cells.h); and the notes of MOD periods.
#include <array>
#include <cstdint>
#include <vector>

#include "files/mod_layout.h"
#include "model/note_event.h"

namespace rux {

inline constexpr int MOD_PATTERN_ROWS = 64;
inline constexpr int MOD_CHANNELS = 4;

// One cell of a MOD pattern, decoded.
struct ModSongCell {
  uint16_t period = 0;
  uint8_t instrument = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;

  static ModSongCell of(const ModEvent& e) { return {e.period, e.instrument, e.effect, e.parameter}; }
};
using ModPattern = std::array<ModSongCell, MOD_PATTERN_ROWS * MOD_CHANNELS>;

// What the imports read of a MOD (or an STM).
struct ModScore {
  std::vector<uint8_t> positions;     // the pattern of each position of the song
  std::vector<ModPattern> patterns;   // by MOD pattern number
  std::array<uint8_t, 32> volumes{};  // default volume 0..64 of instruments 1..31
  // NoiseTracker's pattern breaks ignore their row.
  bool breaksToFirstRow = false;
};

// The song as RUX holds it.
struct RuxScore {
  std::vector<std::vector<NoteEvent>> patterns;  // RUX's patterns 1, 2, ...: rows × 4 events
  std::vector<uint8_t> order;                    // the RUX pattern of each order position
};

// The MOD's period for one of RUX's notes: the Amiga's table in its three octaves, the
// equal-tempered period beyond them; 0 where no period is.
uint16_t modPeriodForNote(uint8_t note);

// RUX's note for a MOD period: the nearest semitone, C-2 (period 428) being RUX's C4; periods
// beyond the Amiga's three octaves go on into RUX's further octaves. NOTE_NONE outside
// octaves 1..9.
uint8_t ruxNoteForPeriod(uint16_t period);

}  // namespace rux
