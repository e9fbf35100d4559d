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
// Effect F (speed p) becomes effect A with round(11520 × p / 750).
inline constexpr uint32_t MOD_TEMPO_FACTOR = 11520;
inline constexpr uint32_t MOD_SPEED_DIVISOR = 750;
// The longest MOD sample RUX holds: the largest whole number of words in 16 bits.
inline constexpr uint32_t MAX_MOD_SAMPLE = 65534;
inline constexpr std::size_t MOD_SIGNATURE_AT = 1080;
inline constexpr char MOD_SIGNATURE_MK[] = "M.K.";
inline constexpr char MOD_SIGNATURE_FLT4[] = "FLT4";

}  // namespace rux
