#pragma once
// What one track holds in a song on its own ticks (imported MODs): ProTracker's channel, its
// state grouped by the effect it belongs to. Periods are Amiga periods in sixteenths
// (AMIGA_PERIOD_PARTS), so that one unit of ProTracker's is 16.
#include <cstdint>

#include "model/arena.h"

namespace rux {

struct TrackerChannel {
  // The note: the period the channel stands at (portamentos move it), the period heard this
  // tick (arpeggio, vibrato and glissando bend it), the instrument and its finetune.
  uint32_t period = 0;
  uint32_t heardPeriod = 0;
  uint8_t instrument = 0;  // 0 until the first instrument number: the empty slot, silent
  uint8_t finetune = 0;
  uint8_t note = 0;    // the row's note byte, NOTE_NONE without one
  uint8_t effect = 0;  // the row's command and parameter
  uint8_t parameter = 0;
  bool lastCellEmpty = false;  // the cell before had neither note nor command
  uint16_t startOffset = 0;    // where the row's note starts in the sample (9xx), in bytes
  // Volume 0..64 and what is heard this tick (tremolo swings it).
  uint8_t volume = 0;
  uint8_t heardVolume = 0;
  // 3xx: memory of the speed, the period aimed at (0: reached) and the direction.
  uint8_t tonePortaSpeed = 0;
  uint32_t wantedPeriod = 0;
  bool tonePortaDown = false;
  bool glissando = false;  // E3x: the heard period in semitones
  // 4xy and 7xy: speed and depth (high and low nibble), position 0..255, and the waveforms of
  // E4x / E7x (low and high nibble: 0 sine, 1 ramp, 2 and 3 square; bit 2 keeps the position
  // at a new note).
  uint8_t vibrato = 0;
  uint8_t vibratoPosition = 0;
  uint8_t tremolo = 0;
  uint8_t tremoloPosition = 0;
  uint8_t waveforms = 0;
  uint8_t offsetMemory = 0;  // 9xx
};

}  // namespace rux
