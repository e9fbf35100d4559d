// The timer interrupt of the sampled kinds: row ticks, the voice step, the four-voice mix and
// the per-tick device writes, one specialised runner per device kind.
//
// Between two ticks that do row or effect work, the voices move independently of each other,
// so such a stretch is mixed one voice at a time into a small buffer and the device writes of
// its ticks then go out in tick order: the same values at the same ticks as one tick at a
// time, at a fraction of the cost.
#include <algorithm>

#include "engine/engine.h"

namespace rux {

namespace {

// Ticks mixed in one stretch: small enough for the buffers to stay in the first-level cache
// and for the writes of a stretch to fit the bus.
constexpr uint32_t STRETCH = 512;

// The voice step for count output ticks: each contribution is added into mix. Position and
// fraction move as one 24.8 number, which is the same as adding the fraction with its carry;
// kept in 32 bits, a sample ending near 65536 reaches its end instead of wrapping to its start.
void mixVoice(Voice& v, const uint8_t* store, const VolumeTables& tables, uint16_t* mix, uint32_t count) {
  uint32_t i = 0;
  if (v.state == VOICE_SOUNDING) {
    const uint8_t* volume = tables.volume[v.volume <= NORMAL_VOLUME ? v.volume : NORMAL_VOLUME];
    const uint8_t* data = store + toLinear(v.sampleBase, 0);
    const uint32_t step = v.step;
    const uint32_t end = uint32_t(v.end) << 8;
    const uint32_t loopStart = v.loopStart;
    uint32_t at = (uint32_t(v.position) << 8) | v.fraction;
    for (; i < count; ++i) {
      at += step;
      if (at >= end) [[unlikely]] {
        if (loopStart == NO_LOOP) {
          v.state = VOICE_SILENT;
          break;
        }
        at = loopStart << 8;  // the overshoot past the end is dropped
      }
      mix[i] = uint16_t(mix[i] + volume[data[at >> 8]]);
    }
    v.position = uint16_t(at >> 8);
    v.fraction = uint8_t(at);
  }
  for (; i < count; ++i) mix[i] = uint16_t(mix[i] + 128);
}

}  // namespace

template <DeviceKind K>
void Engine::mixTicks(uint32_t count) {
  // Tracks 1 and 2 go to one half, 3 and 4 to the other: the stereo kind writes them apart.
  uint16_t left[STRETCH] = {};
  uint16_t right[STRETCH] = {};
  mixVoice(voices_[0], store_, volumes, left, count);
  mixVoice(voices_[1], store_, volumes, left, count);
  mixVoice(voices_[2], store_, volumes, right, count);
  mixVoice(voices_[3], store_, volumes, right, count);
  const uint16_t port1 = port1_;
  const uint16_t port2 = port2_;
  if constexpr (K == KIND_SOUND_BLASTER || K == KIND_SOUND_BLASTER_386) {
    // Every value waits for the DSP, so these writes cannot be batched.
    for (uint32_t i = 0; i < count; ++i) {
      dspWrite(DSP_DIRECT_OUTPUT);
      dspWrite(uint8_t((left[i] + right[i]) >> 2));
      bus_.endTick();
    }
  } else {
    bus_.reserve(count * (K == KIND_JDAC ? 2 : 3));
    for (uint32_t i = 0; i < count; ++i) {
      const uint32_t sum = left[i] + right[i];
      if constexpr (K == KIND_SPEAKER) {
        bus_.put(PORT_TIMER2, pendingLevel_);
        pendingLevel_ = SpeakerLevelTable[sum >> 2];
      } else if constexpr (K == KIND_JDAC) {
        bus_.put(port1, uint8_t(sum >> 2));
      } else if constexpr (K == KIND_STEREO_JDAC) {
        bus_.put(port1, uint8_t(left[i] >> 1));
        bus_.put(port2, uint8_t(right[i] >> 1));
      } else if constexpr (K == KIND_FM) {
        bus_.put(port1, FM_TOTAL_LEVEL);
        bus_.put(port2, uint8_t(sum >> 4));
      }
      bus_.put(TICK_MARK, 0);
    }
  }
  lastMix_ = uint16_t(left[count - 1] + right[count - 1]);
}

template <DeviceKind K>
void Engine::rowTick() {
  // A row tick makes no output sample: the devices hold their value, the speaker gets its
  // pending level again.
  if constexpr (K == KIND_SPEAKER) bus_.out(PORT_TIMER2, pendingLevel_);
  clockSteps(1);
  rowCountdown_ = 0;
  processRow();
  bus_.endTick();
}

template <DeviceKind K>
uint32_t Engine::runSampled(uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t untilRow = ticksToNextRow();
    if (untilRow == 1) {
      rowTick<K>();
      ++done;
      if (!isPlaying()) break;
      continue;
    }
    // The effect countdown does work when it passes 10..0; before that, plain ticks.
    const uint32_t effect = effectCountdown_ ? effectCountdown_ : 0x10000u;
    const uint32_t plain = effect > 11 ? effect - 11 : 1;
    const uint32_t n = std::min({count - done, untilRow - 1, plain, STRETCH});
    mixTicks<K>(n);
    clockSteps(n);
    rowCountdown_ = uint16_t(untilRow - n);
    effectCountdown_ = uint16_t(effect - n);
    if (effect <= 11) effectTick(effectCountdown_);
    done += n;
  }
  countTicks(done);
  return done;
}

uint32_t Engine::runMidi(uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t untilRow = ticksToNextRow();
    const uint32_t plain = std::min(count - done, untilRow - 1);
    for (uint32_t i = 0; i < plain; ++i) bus_.endTick();
    clockSteps(plain);
    rowCountdown_ = uint16_t(untilRow - plain);
    done += plain;
    if (done == count) break;
    clockSteps(1);
    rowCountdown_ = 0;
    midiRow();
    bus_.endTick();
    ++done;
    if (!isPlaying()) break;
  }
  countTicks(done);
  return done;
}

Engine::TickRunner Engine::runnerFor(DeviceKind kind) {
  switch (kind) {
    case KIND_JDAC: return &Engine::runSampled<KIND_JDAC>;
    case KIND_SOUND_BLASTER: return &Engine::runSampled<KIND_SOUND_BLASTER>;
    case KIND_STEREO_JDAC: return &Engine::runSampled<KIND_STEREO_JDAC>;
    case KIND_SOUND_BLASTER_386: return &Engine::runSampled<KIND_SOUND_BLASTER_386>;
    case KIND_MIDI: return &Engine::runMidi;
    case KIND_FM: return &Engine::runSampled<KIND_FM>;
    default: return &Engine::runSampled<KIND_SPEAKER>;
  }
}

}  // namespace rux
