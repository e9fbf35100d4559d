#pragma once
// What the MOD reader and writer share: the fixed values of the layout, the MOD effect
// numbers, and RUX's effect numbers by the letters the pattern editor shows.
#include <cstdint>

namespace rux {

// RUX's effect commands, shown as ".ABCDEFGHIJKLMNO".
enum EffectLetter : uint8_t {
  EFFECT_NONE = 0, EFFECT_A, EFFECT_B, EFFECT_C, EFFECT_D, EFFECT_E, EFFECT_F, EFFECT_G,
  EFFECT_H, EFFECT_I, EFFECT_J, EFFECT_K, EFFECT_L, EFFECT_M, EFFECT_N, EFFECT_O,
};

enum ModEffect : uint8_t {
  MOD_ARPEGGIO = 0, MOD_PORTA_UP, MOD_PORTA_DOWN, MOD_TONE_PORTA, MOD_VIBRATO,
  MOD_PORTA_VOLUME_SLIDE, MOD_VIBRATO_VOLUME_SLIDE, MOD_TREMOLO, MOD_UNUSED_8,
  MOD_SAMPLE_OFFSET, MOD_VOLUME_SLIDE, MOD_POSITION_JUMP, MOD_SET_VOLUME,
  MOD_PATTERN_BREAK, MOD_EXTENDED, MOD_SET_SPEED,
};

inline constexpr uint16_t MOD_IHERTZ = 8448;   // the rate RUX takes MOD samples to be at
inline constexpr uint16_t MOD_TEMPO = 125;
inline constexpr uint8_t MOD_FIRST_BPM = 32;

// The timing effect F, read in file order: F 1..31 sets the speed (ticks per row), F 32..255
// the beats per minute, as trackers since ProTracker read it. A MOD row lasts
// speed × 2.5 / bpm seconds; RUX's effect A with parameter P plays a row in P / 768
// seconds, so F sets A round(1920 × speed / bpm), which at 125 bpm is the speed's
// round(11520 × speed / 750). A row longer than A FF can play gets A FF.
struct ModTiming {
  uint8_t speed = 6;
  uint8_t bpm = MOD_TEMPO;

  static uint8_t rowLength(uint8_t speed, uint8_t bpm) {
    int64_t p = (3840 * int64_t(speed) + bpm) / (2 * int64_t(bpm));  // nearest(1920 × speed / bpm)
    return uint8_t(p < 1 ? 1 : p > 255 ? 255 : p);
  }
  // Effect F with a parameter of 1 or more: the new A parameter.
  uint8_t apply(uint8_t parameter) {
    (parameter < MOD_FIRST_BPM ? speed : bpm) = parameter;
    return rowLength(speed, bpm);
  }
  // The F parameter that makes A P from here (a speed if one does, else a bpm), 0 if none.
  uint8_t parameterFor(uint8_t p) const {
    for (int s = 1; s < MOD_FIRST_BPM; ++s)
      if (rowLength(uint8_t(s), bpm) == p) return uint8_t(s);
    for (int b = MOD_FIRST_BPM; b <= 255; ++b)
      if (rowLength(speed, uint8_t(b)) == p) return uint8_t(b);
    return 0;
  }
};
// The longest MOD sample RUX holds: the largest whole number of words in 16 bits.
inline constexpr uint32_t MAX_MOD_SAMPLE = 65534;
inline constexpr std::size_t MOD_SIGNATURE_AT = 1080;
inline constexpr char MOD_SIGNATURE_MK[] = "M.K.";
inline constexpr char MOD_SIGNATURE_FLT4[] = "FLT4";

}  // namespace rux
