#pragma once
// The engine's look-up tables. All per-sample work of the player is indexing these; they are
// built with ordinary arithmetic from PHertz, IHertz and the master volume.
#include <array>
#include <cstdint>

#include "engine/amiga_periods.h"

namespace rux {

// An unsigned 8.8 fixed-point count of stored sample bytes advanced per output sample.
using Step = uint16_t;

inline constexpr int VIBRATO_SINE = 0;
inline constexpr int VIBRATO_RAMP = 1;
inline constexpr int VIBRATO_SQUARE = 2;
inline constexpr int VOLUME_LEVELS = 65;

// RUX's own portamento (songs that move RUX's steps): speed k changes the step by k ×
// RUX_PORTA_HUNDREDTHS / C4_HUNDREDTHS of C4's step an effect tick, C4 being 261.60 Hz.
inline constexpr uint32_t C4_HUNDREDTHS = 26160;
inline constexpr double RUX_PORTA_HUNDREDTHS = 428.83248731;
inline constexpr double RUX_PORTA_UNIT = RUX_PORTA_HUNDREDTHS / C4_HUNDREDTHS;

struct StepTables {
  // By note byte: octave × 16 + semitone. Only octaves 1..9 with semitones 0..11 are notes;
  // the table covers every byte value (the others 0) so that a damaged event cannot index
  // past it.
  std::array<Step, 256> noteStep{};
  std::array<Step, 32> portaSpeed{};  // by portamento speed 0..31
  uint8_t vibrato[3][16][32]{};       // waveform, depth 0..15, position 0..31
  // The step times the Amiga period, in sixteenths of a period, that plays at that step: C4's
  // step times 428 × 16 (songs that move the Amiga's periods, see Engine::setAmigaPeriods).
  uint64_t stepTimesPeriod = 0;
};

struct VolumeTables {
  // One contiguous block, so a voice's volume is one row pointer that moves by 256 bytes.
  uint8_t volume[VOLUME_LEVELS][256]{};  // volume 0..64, stored sample byte
  std::array<uint8_t, 256> scale{};      // master-volume curve or a rescale factor
};

// nearest(x): the nearest integer, halves away from zero.
int64_t nearest(double x);

void buildStepTables(StepTables& tables, uint16_t pHertz, uint16_t iHertz);
// Fills the scale table with the master-volume curve and all 65 volume tables.
void buildVolumeTables(VolumeTables& tables, uint8_t masterVolume);
// Fills only the scale table, with the curve for a percentage (100 is the identity).
void buildScaleTable(VolumeTables& tables, uint16_t percent);

// The sine of the tremolo (effect M) over half its cycle of 64 positions, 0..255, as the
// Amiga's trackers swing a volume; the second half is the same below the volume.
inline constexpr std::array<uint8_t, 32> TREMOLO_SINE = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212,
                                                         224, 235, 244, 250, 253, 255, 253, 250, 244, 235, 224,
                                                         212, 197, 180, 161, 141, 120, 97,  74,  49,  24};
// Volume change by depth 0..15 and position 0..31: sine × depth / 64.
inline constexpr auto TREMOLO_TABLE = [] {
  std::array<std::array<uint8_t, 32>, 16> t{};
  for (int d = 0; d < 16; ++d)
    for (int p = 0; p < 32; ++p) t[d][p] = uint8_t(TREMOLO_SINE[p] * d / 64);
  return t;
}();

// 2^(k / 12) for k = 0..15 semitones, in 1/65536: the arpeggio's (effect L) steps.
inline constexpr std::array<uint32_t, 16> SEMITONE_RATIOS = {65536,  69433,  73562,  77936,  82570,  87480,
                                                             92682,  98193,  104032, 110218, 116772, 123715,
                                                             131072, 138866, 147123, 155872};

// PC speaker pulse length 0..63 for a four-voice mix divided by 4.
extern const std::array<uint8_t, 256> SpeakerLevelTable;

}  // namespace rux
