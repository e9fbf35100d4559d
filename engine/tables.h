#pragma once
// The engine's look-up tables. All per-sample work of the player is indexing these; they are
// built with ordinary arithmetic from PHertz, IHertz and the master volume.
#include <array>
#include <cstdint>

namespace rux {

// An unsigned 8.8 fixed-point count of stored sample bytes advanced per output sample.
using Step = uint16_t;

inline constexpr int VIBRATO_SINE = 0;
inline constexpr int VIBRATO_RAMP = 1;
inline constexpr int VIBRATO_SQUARE = 2;
inline constexpr int VOLUME_LEVELS = 65;

// The Amiga's period of RUX's C4 (its C-2), and the parts of a period that songs moving the
// Amiga's periods count in.
inline constexpr uint32_t AMIGA_PERIOD_C4 = 428;
inline constexpr uint32_t AMIGA_PERIOD_PARTS = 16;

// The Amiga's period table, as MOD files hold their notes: its three octaves are RUX's
// octaves 3..5.
inline constexpr std::array<std::array<uint16_t, 12>, 3> AMIGA_PERIODS{{
    {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
    {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
    {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113},
}};
inline constexpr int FIRST_AMIGA_OCTAVE = 3;  // RUX's octave of the table's first row

// The Amiga's PAL clock: a period p plays a sample at 7093789.2 / (2 p) Hz, C-2 (428) at
// 8287.1 Hz; a finetune of f eighths of a semitone raises that by 2^(f / 96). A MOD's samples
// are held and written at the whole rate.
inline constexpr double AMIGA_C2_RATE = 7093789.2 / (2 * 428);
inline constexpr uint16_t AMIGA_C2_WHOLE_RATE = 8287;
static_assert(AMIGA_C2_RATE - AMIGA_C2_WHOLE_RATE < 0.5);

// The Amiga period a note plays at in songs that move the Amiga's periods, in sixteenths: the
// table's in its three octaves, equal-tempered from C4's beyond them; 0 for a byte that is no
// note (octave × 16 + semitone, octaves 1..9).
uint32_t amigaPeriodOfNote(uint8_t note);
// The equal-tempered period of a note, C4 being 428 (Scream Tracker 2's notes), in sixteenths.
uint32_t equalTemperedPeriodOfNote(uint8_t note);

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
