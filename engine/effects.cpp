// The effect column: what each effect does at the row, and the effect tick that moves the
// running volume slides, portamentos and vibratos 50 times a second, and the effects that last
// to the end of their row as they do on the Amiga: arpeggio (L), tremolo (M), retrigger (N9),
// note cut (NC) and note delay (ND), counted in effect ticks.
#include <algorithm>

#include "engine/engine.h"

namespace rux {

namespace {

constexpr uint8_t NOTE_C3 = 0x30;
constexpr uint8_t NOTE_B5 = 0x5B;
constexpr uint8_t MAX_PORTA_SPEED = 31;

bool startsNote(uint8_t note) { return note != NOTE_NONE && note != NOTE_OFF && note != NOTE_END; }

}  // namespace

void Engine::runEffect(Voice& v, uint8_t effect, uint8_t p, uint8_t note, bool reset) {
  const uint8_t x = p >> 4;
  const uint8_t y = p & 0x0F;
  switch (effect) {
    case EFFECT_SET_TEMPO: rowLength_ = tempoTable_[p]; break;
    case EFFECT_POSITION_JUMP:
      if (p != 0) {
        jumpToPosition(v, p, true);
        break;
      }
      [[fallthrough]];
    case EFFECT_PATTERN_BREAK: advanceOrder(v, true); break;
    case EFFECT_VOLUME_SLIDE: startVolumeSlide(v, p); break;
    case EFFECT_PORTA_DOWN:  // no lower than C3
      v.portaDownSpeed = amigaPeriods_ ? p : std::min(p, MAX_PORTA_SPEED);
      v.portaUpSpeed = 0;
      v.portaLowerLimit = steps.noteStep[NOTE_C3];
      break;
    case EFFECT_PORTA_UP:  // no higher than B5
      v.portaUpSpeed = amigaPeriods_ ? p : std::min(p, MAX_PORTA_SPEED);
      v.portaDownSpeed = 0;
      v.portaUpperLimit = steps.noteStep[NOTE_B5];
      break;
    case EFFECT_TONE_PORTA:  // towards this event's note
      if (startsNote(note)) tonePortaRequest_ = p;
      break;
    case EFFECT_VIBRATO:
      // H on the row after an H: the same vibrato goes on where it is, as one long vibrato;
      // another starts again from the note's own pitch, not from wherever the last one had
      // bent it.
      if (v.vibratoLastRow) {
        if (x == v.vibratoSpeed && y == v.vibratoDepth) {
          centreVibrato(v);
          break;
        }
        v.step = Step(v.step - v.vibratoOffset);
        v.vibratoOffset = 0;
      }
      v.vibratoPosition = 0;
      v.vibratoDepth = y;
      v.vibratoSpeed = x;
      v.vibratoCentred = false;
      break;
    case EFFECT_SAMPLE_OFFSET: startOffset_ = uint16_t(p << 8); break;
    case EFFECT_PORTA_VOLUME_SLIDE:
      if (reset) {
        v.portaDownSpeed = savedPortaDown_;
        v.portaUpSpeed = savedPortaUp_;
      }
      startVolumeSlide(v, p);
      break;
    case EFFECT_VIBRATO_VOLUME_SLIDE:
      if (reset) {
        v.vibratoDepth = savedVibratoDepth_;
        v.vibratoSpeed = savedVibratoSpeed_;
      }
      startVolumeSlide(v, p);
      break;
    case EFFECT_ARPEGGIO:  // the note and the notes x and y semitones above it in turn
      if (p != 0) {
        v.arpeggioParameter = p;
        v.rowEffects |= ROW_ARPEGGIO;
      }
      break;
    case EFFECT_TREMOLO:  // speed x and depth y (0 keeps the last)
      if (x) v.tremoloSpeed = x;
      if (y) v.tremoloDepth = y;
      v.rowEffects |= ROW_TREMOLO;
      break;
    case EFFECT_EXTENDED: runExtended(v, x, y); break;
    default:  // none, O: nothing
      break;
  }
}

void Engine::runExtended(Voice& v, uint8_t command, uint8_t value) {
  switch (command) {
    case EXTENDED_FINE_PORTA_UP:
      if (amigaPeriods_)
        movePeriod(v, -int32_t(value * AMIGA_PERIOD_PARTS));
      else
        v.step = Step(v.step + steps.portaSpeed[value]);
      break;
    case EXTENDED_FINE_PORTA_DOWN:
      if (amigaPeriods_)
        movePeriod(v, int32_t(value * AMIGA_PERIOD_PARTS));
      else
        v.step = Step(v.step - steps.portaSpeed[value]);
      break;
    case EXTENDED_VIBRATO_WAVEFORM:
      if (value <= VIBRATO_SQUARE) v.vibratoWaveform = value;
      break;
    case EXTENDED_PATTERN_LOOP: loopPattern(v, value); break;
    case EXTENDED_RETRIGGER:
      if (value) {
        v.retriggerPeriod = v.retriggerCountdown = value;
        v.rowEffects |= ROW_RETRIGGER;
      }
      break;
    case EXTENDED_NOTE_CUT:
      v.cutCountdown = value;
      v.rowEffects |= ROW_CUT;
      break;
    case EXTENDED_PATTERN_DELAY:
      // The first delay of a row counts.
      if (!rowRepeats_) rowRepeats_ = value;
      break;
    case EXTENDED_FINE_VOLUME_UP: eventVolume_ = uint8_t(std::min(eventVolume_ + value, int(NORMAL_VOLUME))); break;
    case EXTENDED_FINE_VOLUME_DOWN: eventVolume_ = uint8_t(std::max(eventVolume_ - value, 0)); break;
    default: break;
  }
}

void Engine::startVolumeSlide(Voice& v, uint8_t p) {
  v.slideDownCountdown = v.slideDownPeriod = p & 0x0F;
  v.slideUpCountdown = v.slideUpPeriod = p >> 4;
}

void Engine::aimTonePortamento(Voice& v, uint8_t note) {
  const uint8_t speed = std::min(tonePortaRequest_, MAX_PORTA_SPEED);
  const Step target = steps.noteStep[note];
  if (target <= v.step) {
    v.portaDownSpeed = speed;
    v.portaUpSpeed = 0;
    v.portaLowerLimit = target;
  } else {
    v.portaUpSpeed = speed;
    v.portaDownSpeed = 0;
    v.portaUpperLimit = target;
  }
  tonePortaRequest_ = 0;
}

void Engine::effectTick(uint32_t countdown) {
  // The work of one effect tick is spread over single output ticks, at most two voices a tick.
  switch (countdown) {
    case 0:
      effectCountdown_ = effectTickLength_;
      volumeSlideStep(voices_[0]);
      volumeSlideStep(voices_[1]);
      break;
    case 14:
    case 13:
    case 12:
    case 11: rowEffectStep(voices_[countdown - 11]); break;
    case 10:
    case 9:
    case 8:
    case 7: vibratoStep(voices_[countdown - 7]); break;
    case 6:
    case 5:
    case 4:
    case 3: portamentoStep(voices_[countdown - 3]); break;
    case 2:
    case 1: volumeSlideStep(voices_[countdown + 1]); break;
    default: break;
  }
}

bool Engine::effectsIdle() const {
  for (const Voice& v : voices_)
    if (v.slideUpCountdown | v.slideDownCountdown | v.portaDownSpeed | v.portaUpSpeed | v.vibratoDepth |
        v.vibratoSpeed | v.rowEffects)
      return false;
  return true;
}

void Engine::volumeSlideStep(Voice& v) {
  if (v.slideUpCountdown != 0) {
    if (--v.slideUpCountdown == 0) {
      v.slideUpCountdown = v.slideUpPeriod;
      v.slideDownCountdown = v.slideDownPeriod;
      if (v.volume < NORMAL_VOLUME) ++v.volume;
    }
  } else if (v.slideDownCountdown != 0) {
    if (--v.slideDownCountdown == 0) {
      v.slideUpCountdown = v.slideUpPeriod;
      v.slideDownCountdown = v.slideDownPeriod;
      if (v.volume > 0) --v.volume;
    }
  }
}

void Engine::portamentoStep(Voice& v) {
  if (amigaPeriods_) {
    amigaPortamentoStep(v);
    return;
  }
  // Limits are compared with the exact result, so a fast slide cannot wrap the step past them.
  // A step held at a limit is the limit itself, whatever a vibrato had added to it.
  if (v.portaDownSpeed != 0) {
    int32_t s = int32_t(v.step) - steps.portaSpeed[v.portaDownSpeed];
    if (s < v.portaLowerLimit) v.vibratoOffset = 0;
    v.step = s < v.portaLowerLimit ? v.portaLowerLimit : Step(s);
  } else if (v.portaUpSpeed != 0) {
    int32_t s = int32_t(v.step) + steps.portaSpeed[v.portaUpSpeed];
    if (s > v.portaUpperLimit) v.vibratoOffset = 0;
    v.step = s > v.portaUpperLimit ? v.portaUpperLimit : Step(s);
  }
}

void Engine::vibratoStep(Voice& v) {
  if (v.vibratoDepth == 0 && v.vibratoSpeed == 0) return;
  if (amigaPeriods_) {
    amigaVibratoStep(v);
    return;
  }
  v.vibratoPosition = uint8_t((v.vibratoPosition + v.vibratoSpeed) & 63);
  const uint8_t* t = steps.vibrato[v.vibratoWaveform][v.vibratoDepth];
  const int change = v.vibratoPosition < 32 ? t[v.vibratoPosition] : -t[v.vibratoPosition - 32];
  v.step = Step(v.step + change);
  v.vibratoOffset = int16_t(v.vibratoOffset + change);
}

void Engine::centreVibrato(Voice& v) {
  // A vibrato bends the pitch up from the note and back over a cycle; held over rows it is
  // moved down by half its swing once, so that it swings around the note's own pitch.
  // The Amiga's vibrato swings around the note from its start.
  if (v.vibratoCentred || v.vibratoSpeed == 0 || amigaPeriods_) return;
  const uint8_t* t = steps.vibrato[v.vibratoWaveform][v.vibratoDepth];
  int swing = 0;
  for (int position = v.vibratoSpeed; position < 32; position += v.vibratoSpeed) swing += t[position];
  v.step = Step(v.step - swing / 2);
  v.vibratoOffset = int16_t(v.vibratoOffset - swing / 2);
  v.vibratoCentred = true;
}

Step Engine::stepOfPeriod(uint32_t period) const {
  if (period == 0) return 0xFFFF;
  return Step(std::min<uint64_t>((steps.stepTimesPeriod + period / 2) / period, 0xFFFF));
}

int8_t Engine::fineStepOfPeriod(uint32_t period) const {
  const Step step = stepOfPeriod(period);
  if (period == 0 || step == 0xFFFF) return 0;
  const int64_t exact = int64_t((steps.stepTimesPeriod * 256 + period / 2) / period);
  return int8_t(std::clamp<int64_t>(exact - (int64_t(step) << 8), -128, 127));
}

uint16_t Engine::periodOfStep(Step step) const {
  if (step == 0) return 0xFFFF;
  return uint16_t(std::clamp<uint64_t>((steps.stepTimesPeriod + step / 2) / step, 1, 0xFFFF));
}

void Engine::movePeriod(Voice& v, int32_t change) {
  v.period = uint16_t(std::clamp<int32_t>(int32_t(v.period) + change, 1, 0xFFFF));
  v.step = Step(stepOfPeriod(v.period) + v.vibratoOffset);
  v.fineStep = fineStepOfPeriod(v.period);
}

void Engine::amigaPortamentoStep(Voice& v) {
  // Speeds are in quarter periods; the limits are RUX's, C3 and B5 (the Amiga's C-1 and B-3).
  constexpr int32_t PARTS_A_SPEED = AMIGA_PORTA_PARTS;
  if (v.portaDownSpeed == 0 && v.portaUpSpeed == 0) return;
  const int32_t change = v.portaDownSpeed != 0 ? v.portaDownSpeed * PARTS_A_SPEED : -v.portaUpSpeed * PARTS_A_SPEED;
  const uint32_t period = uint32_t(std::clamp<int32_t>(int32_t(v.period) + change, 1, 0xFFFF));
  const int32_t s = int32_t(stepOfPeriod(period)) + v.vibratoOffset;
  const bool pastLimit = v.portaDownSpeed != 0 ? s < v.portaLowerLimit : s > v.portaUpperLimit;
  if (pastLimit) {
    v.vibratoOffset = 0;
    v.step = v.portaDownSpeed != 0 ? v.portaLowerLimit : v.portaUpperLimit;
    v.period = periodOfStep(v.step);
  } else {
    v.period = uint16_t(period);
    v.step = Step(s);
  }
  v.fineStep = fineStepOfPeriod(v.period);
}

void Engine::amigaVibratoStep(Voice& v) {
  // ProTracker's swing: the waveform (0..255) times the depth / 128 periods, added to the
  // period (the pitch goes down) over the first half of the cycle; the position moves on after
  // it is played.
  const uint8_t position = v.vibratoPosition;
  v.vibratoPosition = uint8_t((position + v.vibratoSpeed) & 63);
  const int i = position & 31;
  const int wave = v.vibratoWaveform == VIBRATO_SINE   ? TREMOLO_SINE[std::size_t(i)]
                   : v.vibratoWaveform == VIBRATO_RAMP ? i * 8
                                                       : 255;
  const int32_t swing = wave * v.vibratoDepth * int32_t(AMIGA_PERIOD_PARTS) / 128;
  const int32_t period = std::clamp<int32_t>(int32_t(v.period) + (position < 32 ? swing : -swing), 1, 0xFFFF);
  const int32_t offset = int32_t(stepOfPeriod(uint32_t(period))) - int32_t(stepOfPeriod(v.period));
  v.step = Step(v.step + offset - v.vibratoOffset);
  v.vibratoOffset = int16_t(offset);
}

void Engine::startRowEffects(Voice& v) {
  const bool soon = effectTickComesSoon();
  if (v.rowEffects & ROW_ARPEGGIO) {
    auto semitonesUp = [&](uint8_t k) {
      return Step(std::min<uint64_t>((uint64_t(v.step) * SEMITONE_RATIOS[k] + 0x8000) >> 16, 0xFFFF));
    };
    v.arpeggioSteps = {v.step, semitonesUp(v.arpeggioParameter >> 4), semitonesUp(v.arpeggioParameter & 0x0F)};
    v.arpeggioPhase = soon ? 2 : 0;
  }
  if (soon) {
    if (v.rowEffects & ROW_RETRIGGER) ++v.retriggerCountdown;
    if (v.rowEffects & ROW_CUT && v.cutCountdown) ++v.cutCountdown;
  }
  if (v.rowEffects & ROW_TREMOLO) v.tremoloBase = v.volume;
  if ((v.rowEffects & ROW_CUT) && v.cutCountdown == 0) {
    v.volume = 0;
    v.rowEffects &= uint8_t(~ROW_CUT);
  }
}

void Engine::endRowEffects(Voice& v) {
  if (v.rowEffects & ROW_ARPEGGIO) v.step = v.arpeggioSteps[0];
  if (v.rowEffects & ROW_TREMOLO) v.volume = v.tremoloBase;
  v.rowEffects = 0;
}

void Engine::rowEffectStep(Voice& v) {
  if (v.rowEffects == 0) return;
  if (v.rowEffects & ROW_ARPEGGIO) {
    v.arpeggioPhase = v.arpeggioPhase == 2 ? 0 : uint8_t(v.arpeggioPhase + 1);
    v.step = v.arpeggioSteps[v.arpeggioPhase];
  }
  if (v.rowEffects & ROW_TREMOLO) {
    v.tremoloPosition = uint8_t((v.tremoloPosition + v.tremoloSpeed) & 63);
    const int change = TREMOLO_TABLE[v.tremoloDepth][v.tremoloPosition & 31];
    const int volume = v.tremoloPosition < 32 ? v.tremoloBase + change : v.tremoloBase - change;
    v.volume = uint8_t(std::clamp(volume, 0, int(NORMAL_VOLUME)));
  }
  if ((v.rowEffects & ROW_RETRIGGER) && --v.retriggerCountdown == 0) {
    v.retriggerCountdown = v.retriggerPeriod;
    v.position = 0;
    v.fraction = v.fineFraction = 0;
    if (v.state != VOICE_MUTED) v.state = VOICE_SOUNDING;
  }
  if ((v.rowEffects & ROW_CUT) && --v.cutCountdown == 0) {
    v.volume = 0;
    v.rowEffects &= uint8_t(~ROW_CUT);
  }
  if ((v.rowEffects & ROW_DELAY) && --v.delayCountdown == 0) {
    v.rowEffects &= uint8_t(~ROW_DELAY);
    resetForNote(v);
    if (v.state == VOICE_MUTED) return;
    tonePortaRequest_ = 0;
    startNote(v, v.delayedNote, 0);
    eventVolume_ = v.delayedNote.volume();
    applyEventVolume(v);
  }
}

}  // namespace rux
