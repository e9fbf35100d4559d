#pragma once
// The Amiga's periods, each fact once: the period table MOD files hold their notes in, the
// period of RUX's C4, the sixteenths of a period that songs moving the Amiga's periods count
// in, how far their portamentos move, the table's ends (where ProTracker's slides stop) and the
// largest period a MOD event holds. A period p plays a sample at the Amiga's PAL clock / (2 p).
#include <array>
#include <cstdint>

namespace rux {

// The Amiga's period table, as MOD files hold their notes: its three octaves (ProTracker's
// C-1..B-3) are RUX's octaves 3..5.
inline constexpr std::array<std::array<uint16_t, 12>, 3> AMIGA_PERIODS{{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
}};
inline constexpr int FIRST_AMIGA_OCTAVE = 3;  // RUX's octave of the table's first row

// The period of RUX's C4, the Amiga's C-2.
inline constexpr uint32_t AMIGA_PERIOD_C4 = 428;
static_assert(AMIGA_PERIODS[std::size_t(4 - FIRST_AMIGA_OCTAVE)][0] == AMIGA_PERIOD_C4);

// The table's ends, B-3 and C-1: no note of a MOD lies further out, and ProTracker's slides
// stop there.
inline constexpr uint16_t AMIGA_TABLE_LOWEST_PERIOD = AMIGA_PERIODS.back().back();
inline constexpr uint16_t AMIGA_TABLE_HIGHEST_PERIOD = AMIGA_PERIODS.front().front();

// The largest period a MOD event holds: its period field has 12 bits.
inline constexpr uint16_t MOD_PERIOD_FIELD_MAX = 0x0FFF;

// Songs that move the Amiga's periods (imported MODs and STMs) count a period in sixteenths;
// their portamento speed 1 moves it by a quarter period an effect tick, their fine portamento
// 1 by a whole period.
inline constexpr uint32_t AMIGA_PERIOD_PARTS = 16;
inline constexpr uint32_t AMIGA_PORTA_PARTS = AMIGA_PERIOD_PARTS / 4;

// The Amiga's PAL clock: C-2 (period 428) plays a sample at 8287.1 Hz; a finetune of f eighths
// of a semitone raises that by 2^(f / 96). A MOD's samples are held and written at the whole
// rate.
inline constexpr double AMIGA_C2_RATE = 7093789.2 / (2 * AMIGA_PERIOD_C4);
inline constexpr uint16_t AMIGA_C2_WHOLE_RATE = 8287;
static_assert(AMIGA_C2_RATE - AMIGA_C2_WHOLE_RATE < 0.5);

// The Amiga period a note plays at in songs that move the Amiga's periods, in sixteenths: the
// table's in its three octaves, equal-tempered from C4's beyond them; 0 for a byte that is no
// note (octave × 16 + semitone, octaves 1..9).
uint32_t amigaPeriodOfNote(uint8_t note);
// The equal-tempered period of a note, C4's being AMIGA_PERIOD_C4 (Scream Tracker 2's notes), in
// sixteenths.
uint32_t equalTemperedPeriodOfNote(uint8_t note);

}  // namespace rux
