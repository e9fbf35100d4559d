// The effect column: what each effect does at the row, and the effect tick that moves the
// running volume slides, portamentos and vibratos 50 times a second.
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
    case 1:  // A: set tempo
      rowLength_ = tempoTable_[p];
      break;
    case 2:  // B: position jump (B 00 is a pattern break)
      if (p != 0) {
        jumpToPosition(v, p);
        break;
      }
      [[fallthrough]];
    case 3:  // C: pattern break
      advanceOrder(v);
      break;
    case 4:  // D: volume slide
      startVolumeSlide(v, p);
      break;
    case 5:  // E: portamento down, no lower than C3
      v.portaDownSpeed = std::min(p, MAX_PORTA_SPEED);
      v.portaUpSpeed = 0;
      v.portaLowerLimit = steps.noteStep[NOTE_C3];
      break;
    case 6:  // F: portamento up, no higher than B5
      v.portaUpSpeed = std::min(p, MAX_PORTA_SPEED);
      v.portaDownSpeed = 0;
      v.portaUpperLimit = steps.noteStep[NOTE_B5];
      break;
    case 7:  // G: tone portamento towards this event's note
      if (startsNote(note)) tonePortaRequest_ = p;
      break;
    case 8:  // H: vibrato
      v.vibratoPosition = 0;
      v.vibratoDepth = y;
      v.vibratoSpeed = x;
      break;
    case 9:  // I: sample offset
      startOffset_ = uint16_t(p << 8);
      break;
    case 10:  // J: continue portamento, slide volume
      if (reset) {
        v.portaDownSpeed = savedPortaDown_;
        v.portaUpSpeed = savedPortaUp_;
      }
      startVolumeSlide(v, p);
      break;
    case 11:  // K: continue vibrato, slide volume
      if (reset) {
        v.vibratoDepth = savedVibratoDepth_;
        v.vibratoSpeed = savedVibratoSpeed_;
      }
      startVolumeSlide(v, p);
      break;
    case 14:  // N: extended command
      runExtended(v, x, y);
      break;
    default:  // 0, L, M, O: nothing
      break;
  }
}

void Engine::runExtended(Voice& v, uint8_t command, uint8_t value) {
  switch (command) {
    case 1: v.step = Step(v.step + steps.portaSpeed[value]); break;
    case 2: v.step = Step(v.step - steps.portaSpeed[value]); break;
    case 4:
      if (value <= VIBRATO_SQUARE) v.vibratoWaveform = value;
      break;
    case 10: eventVolume_ = uint8_t(std::min(eventVolume_ + value, int(NORMAL_VOLUME))); break;
    case 11: eventVolume_ = uint8_t(std::max(eventVolume_ - value, 0)); break;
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
    case 10: case 9: case 8: case 7: vibratoStep(voices_[countdown - 7]); break;
    case 6: case 5: case 4: case 3: portamentoStep(voices_[countdown - 3]); break;
    case 2: case 1: volumeSlideStep(voices_[countdown + 1]); break;
    default: break;
  }
}

bool Engine::effectsIdle() const {
  for (const Voice& v : voices_)
    if (v.slideUpCountdown | v.slideDownCountdown | v.portaDownSpeed | v.portaUpSpeed | v.vibratoDepth | v.vibratoSpeed)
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
  // Limits are compared with the exact result, so a fast slide cannot wrap the step past them.
  if (v.portaDownSpeed != 0) {
    int32_t s = int32_t(v.step) - steps.portaSpeed[v.portaDownSpeed];
    v.step = s < v.portaLowerLimit ? v.portaLowerLimit : Step(s);
  } else if (v.portaUpSpeed != 0) {
    int32_t s = int32_t(v.step) + steps.portaSpeed[v.portaUpSpeed];
    v.step = s > v.portaUpperLimit ? v.portaUpperLimit : Step(s);
  }
}

void Engine::vibratoStep(Voice& v) {
  if (v.vibratoDepth == 0 && v.vibratoSpeed == 0) return;
  v.vibratoPosition = uint8_t((v.vibratoPosition + v.vibratoSpeed) & 63);
  const uint8_t* t = steps.vibrato[v.vibratoWaveform][v.vibratoDepth];
  if (v.vibratoPosition < 32)
    v.step = Step(v.step + t[v.vibratoPosition]);
  else
    v.step = Step(v.step - t[v.vibratoPosition - 32]);
}

}  // namespace rux
