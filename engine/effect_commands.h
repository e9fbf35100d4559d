#pragma once
// What the effect column's commands do, by name: each letter's effect (the letters are the
// event's, model/note_event.h) and the sub-commands of the extended effect N.
#include <cstdint>

#include "model/note_event.h"

namespace rux {

inline constexpr uint8_t EFFECT_SET_TEMPO = EFFECT_A;
inline constexpr uint8_t EFFECT_POSITION_JUMP = EFFECT_B;  // B 00 is a pattern break
inline constexpr uint8_t EFFECT_PATTERN_BREAK = EFFECT_C;
inline constexpr uint8_t EFFECT_VOLUME_SLIDE = EFFECT_D;
inline constexpr uint8_t EFFECT_PORTA_DOWN = EFFECT_E;
inline constexpr uint8_t EFFECT_PORTA_UP = EFFECT_F;
inline constexpr uint8_t EFFECT_TONE_PORTA = EFFECT_G;
inline constexpr uint8_t EFFECT_VIBRATO = EFFECT_H;
inline constexpr uint8_t EFFECT_SAMPLE_OFFSET = EFFECT_I;
inline constexpr uint8_t EFFECT_PORTA_VOLUME_SLIDE = EFFECT_J;    // the portamento goes on
inline constexpr uint8_t EFFECT_VIBRATO_VOLUME_SLIDE = EFFECT_K;  // the vibrato goes on
inline constexpr uint8_t EFFECT_ARPEGGIO = EFFECT_L;
inline constexpr uint8_t EFFECT_TREMOLO = EFFECT_M;
inline constexpr uint8_t EFFECT_EXTENDED = EFFECT_N;  // the parameter's high nibble is a sub-command

// The extended effect's sub-commands (N x y).
inline constexpr uint8_t EXTENDED_FINE_PORTA_UP = 1;      // N1
inline constexpr uint8_t EXTENDED_FINE_PORTA_DOWN = 2;    // N2
inline constexpr uint8_t EXTENDED_VIBRATO_WAVEFORM = 4;   // N4
inline constexpr uint8_t EXTENDED_PATTERN_LOOP = 6;       // N6
inline constexpr uint8_t EXTENDED_RETRIGGER = 9;          // N9
inline constexpr uint8_t EXTENDED_FINE_VOLUME_UP = 10;    // NA
inline constexpr uint8_t EXTENDED_FINE_VOLUME_DOWN = 11;  // NB
inline constexpr uint8_t EXTENDED_NOTE_CUT = 12;          // NC
inline constexpr uint8_t EXTENDED_NOTE_DELAY = 13;        // ND
inline constexpr uint8_t EXTENDED_PATTERN_DELAY = 14;     // NE

// ProTracker's extended command E x y, as a MOD holds it and a song on its own ticks plays it
// under the letter N: its sub-commands x.
enum ProTrackerExtended : uint8_t {
  PT_FILTER = 0x0,
  PT_FINE_UP = 0x1,
  PT_FINE_DOWN = 0x2,
  PT_GLISSANDO = 0x3,
  PT_VIBRATO_WAVE = 0x4,
  PT_FINETUNE = 0x5,
  PT_LOOP = 0x6,
  PT_TREMOLO_WAVE = 0x7,
  PT_RETRIGGER = 0x9,
  PT_FINE_VOLUME_UP = 0xA,
  PT_FINE_VOLUME_DOWN = 0xB,
  PT_CUT = 0xC,
  PT_DELAY = 0xD,
  PT_PATTERN_DELAY = 0xE,
};

}  // namespace rux
