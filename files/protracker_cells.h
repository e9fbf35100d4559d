#pragma once
// A MOD's cells as the events of a song on its own ticks (Engine::setSongTicks), and back: the
// note (the period's nearest semitone, C-2 being RUX's C4), the instrument number as the sample
// number (0: none), the instrument's volume as the event's where the cell names one, and each
// ProTracker command under RUX's letter for it, its parameter unchanged but for Bxx (RUX counts
// positions from 1) and Dxx (the row in decimal digits, as a number). Importing and exporting
// read this one table, so a MOD imported and saved again holds the same cells.
#include <cstdint>

#include "files/mod_layout.h"
#include "model/note_event.h"

namespace rux {

// The RUX letter of each MOD command 0..F (0 for 8xx, which ProTracker does not play).
inline constexpr uint8_t PROTRACKER_LETTERS[16] = {EFFECT_L, EFFECT_F, EFFECT_E,    EFFECT_G, EFFECT_H, EFFECT_J,
                                                   EFFECT_K, EFFECT_M, EFFECT_NONE, EFFECT_I, EFFECT_D, EFFECT_B,
                                                   EFFECT_O, EFFECT_C, EFFECT_N,    EFFECT_A};

// instrumentVolume: the volume 0..64 of the cell's instrument.
NoteEvent protrackerEvent(const ModEvent& cell, uint8_t instrumentVolume);
ModEvent modCellOf(const NoteEvent& event);

}  // namespace rux
