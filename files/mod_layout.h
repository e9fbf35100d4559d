#pragma once
// What the MOD reader and writer share: the layout of a four-track MOD, the MOD effect
// numbers, and RUX's effect numbers by the letters the pattern editor shows. Words are
// big-endian and count 2-byte units.
//
// A MOD is a ModHeader31 ("M.K." or "FLT4" at 1080) or a ModHeader15 (an older file without a
// signature), then patterns 0..highest of 64 rows × 4 tracks × a 4-byte ModEvent, then the
// sample data of slots 1..31, signed 8-bit, each exactly its length.
#include <array>
#include <cstdint>

#include "engine/play_clock.h"
#include "engine/song_ticks.h"
#include "files/file_record.h"
#include "files/mod_periods.h"
#include "model/note_event.h"

namespace rux {

struct ModInstrument {
  FileChars<22> name;
  WordBE lengthWords;
  uint8_t finetune;  // low nibble, signed: RUX plays every sample at its own rate
  uint8_t volume;    // 0..64
  WordBE loopStartWords;
  WordBE loopWords;
};
static_assert(sizeof(ModInstrument) == 30);
static_assert(offsetof(ModInstrument, lengthWords) == 22 && offsetof(ModInstrument, finetune) == 24);
static_assert(offsetof(ModInstrument, volume) == 25 && offsetof(ModInstrument, loopStartWords) == 26);
static_assert(offsetof(ModInstrument, loopWords) == 28);

inline constexpr std::size_t MOD_POSITIONS = 128;

// The song: its name, the instruments of slots 1..INSTRUMENTS and the positions.
template <std::size_t INSTRUMENTS>
struct ModSong {
  FileChars<20> name;  // up to the first zero byte
  std::array<ModInstrument, INSTRUMENTS> instruments;
  uint8_t songLength;                            // in positions
  uint8_t restart;                               // not read
  std::array<uint8_t, MOD_POSITIONS> positions;  // the pattern of each position
};

// A song header of a real MOD: 1..128 positions of patterns below 128, instruments of volume
// 0..64. What tells an old MOD without a signature from any other file.
template <std::size_t INSTRUMENTS>
bool plausibleModSong(const ModSong<INSTRUMENTS>& song) {
  if (song.songLength == 0 || song.songLength > MOD_POSITIONS) return false;
  for (const ModInstrument& instrument : song.instruments)
    if (instrument.volume > 64) return false;
  for (uint8_t pattern : song.positions)
    if (pattern >= MOD_POSITIONS) return false;
  return true;
}

struct ModHeader31 {
  ModSong<31> song;
  FileChars<4> signature;
};
static_assert(sizeof(ModHeader31) == 1084 && offsetof(ModHeader31, signature) == 1080);
static_assert(offsetof(ModSong<31>, songLength) == 950 && offsetof(ModSong<31>, positions) == 952);

struct ModHeader15 {
  ModSong<15> song;
};
static_assert(sizeof(ModHeader15) == 600);
static_assert(offsetof(ModSong<15>, songLength) == 470 && offsetof(ModSong<15>, positions) == 472);

// A pattern event: the period in the low 12 bits of bytes 0..1, the instrument's high nibble
// in the high nibble of byte 0 and its low nibble in the high nibble of byte 2, the effect in
// the low nibble of byte 2, the parameter in byte 3.
struct ModEvent {
  uint16_t period = 0;
  uint8_t instrument = 0;
  uint8_t effect = 0;
  uint8_t parameter = 0;

  static ModEvent decode(const uint8_t* b) {
    return {uint16_t(((b[0] << 8) | b[1]) & MOD_PERIOD_FIELD_MAX), uint8_t((b[0] & 0xF0) + (b[2] >> 4)),
            uint8_t(b[2] & 0x0F), b[3]};
  }
  std::array<uint8_t, 4> encoded() const {
    return {uint8_t((instrument & 0xF0) | (period >> 8)), uint8_t(period), uint8_t(((instrument & 0x0F) << 4) | effect),
            parameter};
  }
  bool effectFree() const { return effect == 0 && parameter == 0; }
};

// The MOD's effects, as ProTracker numbers them (its extended effect's sub-commands are the
// engine's, engine/effect_commands.h).
enum ModEffect : uint8_t {
  MOD_ARPEGGIO = 0,
  MOD_PORTA_UP,
  MOD_PORTA_DOWN,
  MOD_TONE_PORTA,
  MOD_VIBRATO,
  MOD_PORTA_VOLUME_SLIDE,    // 5: tone portamento goes on, volume slide
  MOD_VIBRATO_VOLUME_SLIDE,  // 6: vibrato goes on, volume slide
  MOD_TREMOLO,
  MOD_UNUSED_8,
  MOD_SAMPLE_OFFSET,
  MOD_VOLUME_SLIDE,
  MOD_POSITION_JUMP,
  MOD_SET_VOLUME,
  MOD_PATTERN_BREAK,
  MOD_EXTENDED,
  MOD_SET_SPEED,
};

inline constexpr uint16_t MOD_IHERTZ = 8448;  // the rate RUX takes MOD samples to be at
inline constexpr uint16_t MOD_TEMPO = 125;
// A MOD's tick lasts 2.5 / bpm seconds: at this bpm it is RUX's effect tick.
inline constexpr double MOD_BPM_OF_EFFECT_TICK = 2.5 * EFFECT_TICKS_PER_SECOND;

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
    (parameter < PROTRACKER_FIRST_BPM ? speed : bpm) = parameter;
    return rowLength(speed, bpm);
  }
  // The F parameter that makes A P from here (a speed if one does, else a bpm), 0 if none.
  uint8_t parameterFor(uint8_t p) const {
    for (int s = 1; s < PROTRACKER_FIRST_BPM; ++s)
      if (rowLength(uint8_t(s), bpm) == p) return uint8_t(s);
    for (int b = PROTRACKER_FIRST_BPM; b <= 255; ++b)
      if (rowLength(speed, uint8_t(b)) == p) return uint8_t(b);
    return 0;
  }
};
// The longest MOD sample RUX holds: the largest whole number of words in 16 bits.
inline constexpr uint32_t MAX_MOD_SAMPLE = 65534;
inline constexpr char MOD_SIGNATURE_MK[] = "M.K.";
inline constexpr char MOD_SIGNATURE_FLT4[] = "FLT4";

}  // namespace rux
