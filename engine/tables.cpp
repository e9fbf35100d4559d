/*
 * Turns sample rates, master volume and notes into the numbers the engine plays with. A step is
 * sample movement per output tick in 8.8 fixed point, 256 meaning one sample, and pitch is
 * measured from C of octave 4. The step and volume builders overwrite the caller's tables and keep
 * no state, so a new rate or volume needs its builder run again. buildVolumeTables and
 * buildScaleTable both write the scale table, so whichever runs last decides it.
 */
#include "engine/tables.h"

#include <cmath>

#include "model/note_event.h"

namespace rux {

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int64_t nearest(double x) { return int64_t(std::round(x)); }

namespace {

// Octave 4 in hundredths of a hertz, C to B.
constexpr uint32_t OCTAVE4[12] = {C4_HUNDREDTHS, 27720, 29370, 31120, 32960, 34920,
                                  37000,         39200, 41530, 44000, 46620, 49390};

// Held to 16 bits, since a wrapped step would play a very high note as a low one.
Step clampStep(int64_t v) { return Step(v < 0 ? 0 : v > 0xFFFF ? 0xFFFF : v); }

// nearest(num / den) for non-negative integers, exactly.
int64_t nearestQuotient(uint64_t num, uint64_t den) { return int64_t((2 * num + den) / (2 * den)); }

}  // namespace

// Returns 0 for a note outside octaves 1 to 9 or semitones 0 to 11, so a caller must check before
// dividing by it.
uint32_t amigaPeriodOfNote(uint8_t note) {
  const int octave = noteOctave(note), semitone = noteSemitone(note);
  if (octave < 1 || octave > 9 || semitone > 11) return 0;
  if (octave >= FIRST_AMIGA_OCTAVE && octave < FIRST_AMIGA_OCTAVE + int(AMIGA_PERIODS.size()))
    return AMIGA_PERIODS[std::size_t(octave - FIRST_AMIGA_OCTAVE)][std::size_t(semitone)] * AMIGA_PERIOD_PARTS;
  return equalTemperedPeriodOfNote(note);
}

uint32_t equalTemperedPeriodOfNote(uint8_t note) {
  const int octave = noteOctave(note), semitone = noteSemitone(note);
  if (octave < 1 || octave > 9 || semitone > 11) return 0;
  // Octave 5, semitone 0 is 12 semitones up, which halves the C4 period.
  const double semitones = (octave - 4) * 12 + semitone;
  return uint32_t(nearest(AMIGA_PERIOD_C4 * AMIGA_PERIOD_PARTS / std::pow(2.0, semitones / 12.0)));
}

void buildStepTables(StepTables& t, uint16_t pHertz, uint16_t iHertz) {
  const uint64_t P = pHertz ? pHertz : 1;
  const uint64_t I = iHertz;
  uint32_t freq[10][12] = {};
  for (int s = 0; s < 12; ++s) {
    freq[4][s] = OCTAVE4[s];
    // Each octave halves the one above, so o must count down; halving drops fractions, as in
    // 41530, 20765, 10382.
    for (int o = 3; o >= 1; --o) freq[o][s] = freq[o + 1][s] / 2;
    for (int o = 5; o <= 9; ++o) freq[o][s] = freq[o - 1][s] * 2;
  }
  // Entries outside octaves 1..9 and semitones 0..11 are never played; they stay 0.
  t.noteStep.fill(0);
  for (int o = 1; o <= 9; ++o)
    for (int s = 0; s < 12; ++s)
      t.noteStep[o * 16 + s] = clampStep(nearestQuotient(I * freq[o][s] * 256, C4_HUNDREDTHS * P));
  for (int k = 0; k < 32; ++k)
    t.portaSpeed[k] =
        clampStep(nearest(k * RUX_PORTA_HUNDREDTHS * double(I) / (double(C4_HUNDREDTHS) * double(P)) * 256.0));
  // Dividing this by a period gives the step: the C4 period yields I * 256 / P.
  t.stepTimesPeriod = uint64_t(nearest(double(I) * 256.0 * AMIGA_PERIOD_C4 * AMIGA_PERIOD_PARTS / double(P)));
  const double R = 2.0 * double(I) / double(P);
  const double pi = std::acos(-1.0);
  for (int d = 0; d < 16; ++d)
    for (int p = 0; p < 32; ++p) {
      // The 32 positions span half a sine wave, peaking at p = 16 with d * R.
      t.vibrato[VIBRATO_SINE][d][p] = uint8_t(nearest(d * std::sin(pi * p / 32.0) * R));
      t.vibrato[VIBRATO_RAMP][d][p] = uint8_t(nearest(d * (p / 31.0) * R));
      t.vibrato[VIBRATO_SQUARE][d][p] = p < 16 ? 0 : uint8_t(nearest(d * R));
    }
}

void buildVolumeTables(VolumeTables& t, uint8_t m) {
  int amp[256];
  for (int i = 128; i < 256; ++i) {
    // Kept unclamped so that volume applies before clipping: at m = 200, i = 200 gives 272, which
    // half volume (v = 32) brings back to 200.
    amp[i] = int(nearest(128.0 + m * (i - 128) / 100.0));
    // Mirrored about the middle, so 127 and 128 stay put at every volume.
    amp[255 - i] = 255 - amp[i];
  }
  for (int i = 0; i < 256; ++i) t.scale[i] = uint8_t(amp[i] < 0 ? 0 : amp[i] > 255 ? 255 : amp[i]);
  for (int v = 0; v < VOLUME_LEVELS; ++v)
    for (int i = 128; i < 256; ++i) {
      int s = int(std::trunc(128.0 + (amp[i] - 128) * v / 64.0));
      if (s > 255) {
        t.volume[v][i] = 255;
        t.volume[v][255 - i] = 0;
      } else {
        t.volume[v][i] = uint8_t(s);
        t.volume[v][255 - i] = uint8_t(255 - s);
      }
    }
}

// Leaves the per-volume tables alone and takes percentages above 255, which the master volume's
// byte can't hold.
void buildScaleTable(VolumeTables& t, uint16_t percent) {
  for (int i = 128; i < 256; ++i) {
    int64_t s = nearest(128.0 + percent * (i - 128) / 100.0);
    // At 150 percent, i = 228 gives 278, so entry 228 becomes 255 and its mirror, 27, becomes 0.
    if (s > 255) {
      t.scale[i] = 255;
      t.scale[255 - i] = 0;
    } else {
      t.scale[i] = uint8_t(s);
      t.scale[255 - i] = uint8_t(255 - s);
    }
  }
}

const std::array<uint8_t, 256> SpeakerLevelTable = {
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,   //
    0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,   //
    1,  1,  1,  1,  1,  1,  1,  1,  1,  2,  2,  2,  2,  2,  2,  2,   //
    2,  2,  2,  3,  3,  3,  3,  3,  3,  3,  3,  4,  4,  4,  4,  4,   //
    4,  4,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6,  6,  7,  7,  7,   //
    7,  8,  8,  8,  8,  9,  9,  9,  10, 10, 10, 10, 11, 11, 12, 12,  //
    12, 13, 13, 13, 14, 14, 15, 15, 16, 16, 17, 17, 18, 18, 19, 19,  //
    20, 20, 21, 22, 22, 23, 24, 24, 25, 26, 26, 27, 28, 29, 30, 32,  //
    33, 33, 34, 35, 36, 37, 37, 38, 39, 39, 40, 41, 41, 42, 43, 43,  //
    44, 44, 45, 45, 46, 46, 47, 47, 48, 48, 49, 49, 50, 50, 50, 51,  //
    51, 51, 52, 52, 53, 53, 53, 53, 54, 54, 54, 55, 55, 55, 55, 56,  //
    56, 56, 56, 57, 57, 57, 57, 57, 58, 58, 58, 58, 58, 58, 59, 59,  //
    59, 59, 59, 59, 59, 60, 60, 60, 60, 60, 60, 60, 60, 61, 61, 61,  //
    61, 61, 61, 61, 61, 61, 61, 62, 62, 62, 62, 62, 62, 62, 62, 62,  //
    62, 62, 62, 62, 62, 62, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,  //
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,  //
};

}  // namespace rux
