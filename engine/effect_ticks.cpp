// The effect tick: the running volume slides, portamentos and vibratos move, and the row
// effects take their next step, 50 times a second.
#include <algorithm>

#include "engine/track_effects.h"

namespace rux {

namespace {

// Where in the effect countdown each kind of work falls, one voice a tick (two at 0).
constexpr uint32_t ROW_EFFECT_WORK = 11;  // .. 14
constexpr uint32_t VIBRATO_WORK = 7;      // .. 10
constexpr uint32_t PORTAMENTO_WORK = 3;   // .. 6
static_assert(ROW_EFFECT_WORK + 3 == LAST_WORK_COUNTDOWN);

}  // namespace

void TrackEffects::effectTickWork(std::array<Voice, 4>& voices, uint32_t countdown) {
  switch (countdown) {
    case 0:
      volumeSlideStep(voices[0]);
      volumeSlideStep(voices[1]);
      break;
    case ROW_EFFECT_WORK + 3:
    case ROW_EFFECT_WORK + 2:
    case ROW_EFFECT_WORK + 1:
    case ROW_EFFECT_WORK: rowEffectStep(voices[countdown - ROW_EFFECT_WORK]); break;
    case VIBRATO_WORK + 3:
    case VIBRATO_WORK + 2:
    case VIBRATO_WORK + 1:
    case VIBRATO_WORK: vibratoStep(voices[countdown - VIBRATO_WORK]); break;
    case PORTAMENTO_WORK + 3:
    case PORTAMENTO_WORK + 2:
    case PORTAMENTO_WORK + 1:
    case PORTAMENTO_WORK: portamentoStep(voices[countdown - PORTAMENTO_WORK]); break;
    case 2:
    case 1: volumeSlideStep(voices[countdown + 1]); break;
    default: break;
  }
}

bool TrackEffects::idle(const std::array<Voice, 4>& voices) {
  for (const Voice& v : voices)
    if (v.slide.upCountdown | v.slide.downCountdown | v.porta.downSpeed | v.porta.upSpeed | v.vibrato.depth |
        v.vibrato.speed | v.rowEffects)
      return false;
  return true;
}

void TrackEffects::volumeSlideStep(Voice& v) {
  VolumeSlide& s = v.slide;
  if (s.upCountdown != 0) {
    if (--s.upCountdown == 0) {
      s.upCountdown = s.upPeriod;
      s.downCountdown = s.downPeriod;
      if (v.volume < NORMAL_VOLUME) ++v.volume;
    }
  } else if (s.downCountdown != 0) {
    if (--s.downCountdown == 0) {
      s.upCountdown = s.upPeriod;
      s.downCountdown = s.downPeriod;
      if (v.volume > 0) --v.volume;
    }
  }
}

void TrackEffects::portamentoStep(Voice& v) {
  if (amigaPeriods_) {
    amigaPortamentoStep(v);
    return;
  }
  // Limits are compared with the exact result, so a fast slide cannot wrap the step past them.
  // A step held at a limit is the limit itself, whatever a vibrato had added to it.
  const Portamento& p = v.porta;
  if (p.downSpeed != 0) {
    int32_t s = int32_t(v.step) - steps_.portaSpeed[p.downSpeed];
    if (s < p.lowerLimit) v.vibrato.offset = 0;
    v.step = s < p.lowerLimit ? p.lowerLimit : Step(s);
  } else if (p.upSpeed != 0) {
    int32_t s = int32_t(v.step) + steps_.portaSpeed[p.upSpeed];
    if (s > p.upperLimit) v.vibrato.offset = 0;
    v.step = s > p.upperLimit ? p.upperLimit : Step(s);
  }
}

void TrackEffects::vibratoStep(Voice& v) {
  Vibrato& vib = v.vibrato;
  if (vib.depth == 0 && vib.speed == 0) return;
  if (amigaPeriods_) {
    amigaVibratoStep(v);
    return;
  }
  vib.position = uint8_t((vib.position + vib.speed) & 63);
  const uint8_t* t = steps_.vibrato[vib.waveform][vib.depth];
  const int change = vib.position < 32 ? t[vib.position] : -t[vib.position - 32];
  v.step = Step(v.step + change);
  vib.offset = int16_t(vib.offset + change);
}

}  // namespace rux
