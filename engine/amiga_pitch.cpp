// Songs that move the Amiga's periods (imported MODs and STMs): their notes at the table's
// periods, played at each period's exact step, their portamentos in quarter periods and their
// vibratos swinging the period, as ProTracker moves them.
#include "engine/amiga_pitch.h"

#include <algorithm>

#include "engine/track_effects.h"

namespace rux {

Step stepOfPeriod(const StepTables& steps, uint32_t period) {
  if (period == 0) return 0xFFFF;
  return Step(std::min<uint64_t>((steps.stepTimesPeriod + period / 2) / period, 0xFFFF));
}

int8_t fineStepOfPeriod(const StepTables& steps, uint32_t period) {
  const Step step = stepOfPeriod(steps, period);
  if (period == 0 || step == 0xFFFF) return 0;
  const int64_t exact = int64_t((steps.stepTimesPeriod * 256 + period / 2) / period);
  return int8_t(std::clamp<int64_t>(exact - (int64_t(step) << 8), -128, 127));
}

uint16_t periodOfStep(const StepTables& steps, Step step) {
  if (step == 0) return 0xFFFF;
  return uint16_t(std::clamp<uint64_t>((steps.stepTimesPeriod + step / 2) / step, 1, 0xFFFF));
}

void TrackEffects::startAmigaNote(Voice& v, uint8_t note, bool tonePortamento) {
  // A note plays at its period in the Amiga's table, at that period's exact step; a tone
  // portamento slides on from the period of the step it keeps.
  const uint32_t period = tonePortamento ? 0 : amigaPeriodOfNote(note);
  if (period) v.step = stepOfPeriod(steps_, period);
  v.period = period ? uint16_t(period) : periodOfStep(steps_, Step(v.step - v.vibrato.offset));
  v.fineStep = fineStepOfPeriod(steps_, v.period);
}

void TrackEffects::movePeriod(Voice& v, int32_t change) {
  v.period = uint16_t(std::clamp<int32_t>(int32_t(v.period) + change, 1, 0xFFFF));
  v.step = Step(stepOfPeriod(steps_, v.period) + v.vibrato.offset);
  v.fineStep = fineStepOfPeriod(steps_, v.period);
}

void TrackEffects::amigaPortamentoStep(Voice& v) {
  // Speeds are in quarter periods; the limits are RUX's, C3 and B5 (the Amiga's C-1 and B-3).
  const Portamento& p = v.porta;
  if (p.downSpeed == 0 && p.upSpeed == 0) return;
  const int32_t parts = int32_t(AMIGA_PORTA_PARTS);
  const int32_t change = p.downSpeed != 0 ? p.downSpeed * parts : -p.upSpeed * parts;
  const uint32_t period = uint32_t(std::clamp<int32_t>(int32_t(v.period) + change, 1, 0xFFFF));
  const int32_t s = int32_t(stepOfPeriod(steps_, period)) + v.vibrato.offset;
  const bool pastLimit = p.downSpeed != 0 ? s < p.lowerLimit : s > p.upperLimit;
  if (pastLimit) {
    v.vibrato.offset = 0;
    v.step = p.downSpeed != 0 ? p.lowerLimit : p.upperLimit;
    v.period = periodOfStep(steps_, v.step);
  } else {
    v.period = uint16_t(period);
    v.step = Step(s);
  }
  v.fineStep = fineStepOfPeriod(steps_, v.period);
}

void TrackEffects::amigaVibratoStep(Voice& v) {
  // ProTracker's swing: the waveform (0..255) times the depth / 128 periods, added to the
  // period (the pitch goes down) over the first half of the cycle; the position moves on after
  // it is played.
  Vibrato& vib = v.vibrato;
  const uint8_t position = vib.position;
  vib.position = uint8_t((position + vib.speed) & 63);
  const int i = position & 31;
  const int wave = vib.waveform == VIBRATO_SINE   ? TREMOLO_SINE[std::size_t(i)]
                   : vib.waveform == VIBRATO_RAMP ? i * 8
                                                  : 255;
  const int32_t swing = wave * vib.depth * int32_t(AMIGA_PERIOD_PARTS) / 128;
  const int32_t period = std::clamp<int32_t>(int32_t(v.period) + (position < 32 ? swing : -swing), 1, 0xFFFF);
  const int32_t offset = int32_t(stepOfPeriod(steps_, uint32_t(period))) - int32_t(stepOfPeriod(steps_, v.period));
  v.step = Step(v.step + offset - vib.offset);
  vib.offset = int16_t(offset);
}

}  // namespace rux
