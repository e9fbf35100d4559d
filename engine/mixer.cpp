// The timer interrupt of the sampled kinds: row ticks, the voice step, the four-voice mix and
// the per-tick device writes, one specialised runner per device kind; and the same mix for the
// voices of a preview.
//
// Between two ticks that do row or effect work nothing but the voice step happens, so such a
// stretch runs as one tight loop with the voices in locals and the bus's room made once: the
// same values at the same ticks as one tick at a time, at a fraction of the cost.
#include <algorithm>

#include "engine/engine.h"

namespace rux {

namespace {

// The highest effect countdown at which an effect tick does work (Engine::effectTick).
constexpr uint32_t LAST_WORK_COUNTDOWN = 14;

// What a voice that is not sounding reads: every byte contributes 128, and it never ends.
constexpr std::array<uint8_t, 256> SILENCE_TABLE = [] {
  std::array<uint8_t, 256> t{};
  t.fill(128);
  return t;
}();

// The four voices as the voice step uses them, in locals for one stretch. Position, fraction
// and fine fraction move as one 48.16 number, which is the same as adding the fraction with its
// carry; a sample ending near 65536 reaches its end instead of wrapping to its start. RUX's own
// songs have no fine step, so their fine fraction stays 0 and they move exactly as in 8.8. A
// voice that is not sounding reads silence through the same steps, so the loop has no branch on
// the voices' states.
struct VoiceSteps {
  const uint8_t* volume[4];
  const uint8_t* data[4];
  uint64_t at[4];
  uint64_t step[4];
  uint64_t end[4];
  uint32_t loopStart[4];
  bool ended[4] = {};
  uint64_t endedAt[4] = {};
  // A sample taken at the end of the loop or sample playing (Voice::swapPending).
  bool swap[4] = {};
  bool swapped[4] = {};
  const uint8_t* swapData[4] = {};
  uint64_t swapEnd[4] = {};
  uint32_t swapLoopStart[4] = {};

  // silentAtZero: a voice at volume 0 adds exact silence, as Paula's does (songs on their own
  // ticks); RUX's volume table 0 keeps the sign of each byte, one step either side of it.
  VoiceSteps(const std::array<Voice, 4>& voices, const uint8_t* store, const VolumeTables& tables, bool silentAtZero) {
    for (int t = 0; t < 4; ++t) {
      const Voice& v = voices[t];
      if (v.state == VOICE_SOUNDING) {
        volume[t] = silentAtZero && v.volume == 0 ? SILENCE_TABLE.data()
                                                  : tables.volume[v.volume <= NORMAL_VOLUME ? v.volume : NORMAL_VOLUME];
        data[t] = store + toLinear(v.sampleBase, 0);
        at[t] = uint64_t(v.position) << 16 | uint64_t(v.fraction) << 8 | v.fineFraction;
        step[t] = uint64_t((int64_t(v.step) << 8) + v.fineStep);
        end[t] = uint64_t(v.end) << 16;
        loopStart[t] = v.loopStart;
        if (v.swapPending) [[unlikely]] {
          swap[t] = true;
          swapData[t] = store + toLinear(v.swapBase, 0);
          swapEnd[t] = uint64_t(v.swapEnd) << 16;
          swapLoopStart[t] = v.swapLoopStart;
        }
      } else {
        silence(t);
      }
    }
  }
  void silence(int t) {
    volume[t] = data[t] = SILENCE_TABLE.data();
    at[t] = step[t] = 0;
    end[t] = UINT64_MAX;
    loopStart[t] = NO_LOOP;
  }
  void storeInto(std::array<Voice, 4>& voices) const {
    for (int t = 0; t < 4; ++t) {
      Voice& v = voices[t];
      if (v.state != VOICE_SOUNDING) continue;
      const uint64_t last = ended[t] ? endedAt[t] : at[t];
      v.position = uint16_t(last >> 16);
      v.fraction = uint8_t(last >> 8);
      v.fineFraction = uint8_t(last);
      if (ended[t]) v.state = VOICE_SILENT;
      if (swapped[t]) {
        v.swapPending = false;
        v.sampleBase = v.swapBase;
        v.end = v.swapEnd;
        v.loopStart = v.swapLoopStart;
      }
    }
  }
  // The swapped sample goes on at its loop; one without a loop is not heard.
  void takeSwappedSample(int t) {
    swap[t] = false;
    swapped[t] = true;
    data[t] = swapData[t];
    end[t] = swapEnd[t];
    loopStart[t] = swapLoopStart[t];
  }
  // One voice's step for one output tick: it moves, then reads.
  uint32_t contribution(int t) {
    at[t] += step[t];
    if (at[t] >= end[t]) [[unlikely]] {
      if (swap[t]) takeSwappedSample(t);
      if (loopStart[t] == NO_LOOP) {
        ended[t] = true;  // silent from this tick on, at the position it moved to
        endedAt[t] = at[t];
        silence(t);
      } else {
        at[t] = uint64_t(loopStart[t]) << 16;  // the overshoot past the end is dropped
      }
    }
    return volume[t][data[t][at[t] >> 16]];
  }
};

}  // namespace

template <DeviceKind K, bool KEEP_MIX>
void Engine::mixTicks(std::array<Voice, 4>& voices, uint32_t count) {
  VoiceSteps v(voices, store_, volumes, ticking_ && !previewing_);
  const uint16_t port1 = port1_;
  const uint16_t port2 = port2_;
  uint32_t sum = lastMix_;
  uint8_t pending = pendingLevel_;  // a local: the bus's byte stores could alias the member
  // The stretch's mix goes straight on from its first tick's place; what runs past the end of
  // the history moves to its front afterwards.
  const uint32_t first = (ticksRun_ + 1) & (MIX_HISTORY - 1);
  uint16_t* const history = mixHistory_.data() + first;
  if constexpr (K != KIND_SOUND_BLASTER && K != KIND_SOUND_BLASTER_386) bus_.reserve(count * (K == KIND_JDAC ? 2 : 3));
  for (uint32_t i = 0; i < count; ++i) {
    if constexpr (K == KIND_SPEAKER) bus_.put(PORT_TIMER2, pending);
    if constexpr (K == KIND_SOUND_BLASTER || K == KIND_SOUND_BLASTER_386) dspWrite(DSP_DIRECT_OUTPUT);
    if constexpr (K == KIND_FM) bus_.put(port1, FM_TOTAL_LEVEL);
    const uint32_t left = v.contribution(0) + v.contribution(1);
    // The stereo kind writes tracks 1 and 2 before tracks 3 and 4 are mixed.
    if constexpr (K == KIND_STEREO_JDAC) bus_.put(port1, uint8_t(left >> 1));
    const uint32_t right = v.contribution(2) + v.contribution(3);
    sum = left + right;
    if constexpr (KEEP_MIX) history[i] = uint16_t(sum);
    if constexpr (K == KIND_SPEAKER) pending = SpeakerLevelTable[sum >> 2];
    if constexpr (K == KIND_JDAC) bus_.put(port1, uint8_t(sum >> 2));
    if constexpr (K == KIND_STEREO_JDAC) bus_.put(port2, uint8_t(right >> 1));
    if constexpr (K == KIND_FM) bus_.put(port2, uint8_t(sum >> 4));
    if constexpr (K == KIND_SOUND_BLASTER || K == KIND_SOUND_BLASTER_386) {
      // Every value waits for the DSP, so these writes cannot be batched.
      dspWrite(uint8_t(sum >> 2));
      bus_.endTick();
    } else {
      bus_.put(TICK_MARK, 0);
    }
  }
  v.storeInto(voices);
  if constexpr (KEEP_MIX) {
    if (first + count > MIX_HISTORY)
      std::copy(mixHistory_.begin() + MIX_HISTORY, mixHistory_.begin() + first + count, mixHistory_.begin());
  }
  ticksRun_ += count;
  pendingLevel_ = pending;
  lastMix_ = uint16_t(sum);
}

template <DeviceKind K>
void Engine::rowTick() {
  // A row tick makes no output sample: the devices hold their value, the speaker gets its
  // pending level again.
  if constexpr (K == KIND_SPEAKER) bus_.out(PORT_TIMER2, pendingLevel_);
  clockSteps(1);
  recordHeldMix();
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
    // The effect countdown does work when it passes 14..0; before that, plain ticks. With no
    // effect running that work changes nothing, and only the reload at 0 is left to do.
    const uint32_t effect = effectCountdown_ ? effectCountdown_ : 0x10000u;
    const bool idle = effectsIdle();
    const uint32_t plain = idle ? effect : effect > LAST_WORK_COUNTDOWN + 1 ? effect - LAST_WORK_COUNTDOWN - 1 : 1;
    const uint32_t n = std::min({count - done, untilRow - 1, plain, MIX_STRETCH});
    if (keepMix_)
      mixTicks<K, true>(voices_, n);
    else
      mixTicks<K, false>(voices_, n);
    clockSteps(n);
    rowCountdown_ = uint32_t(untilRow - n);
    effectCountdown_ = uint16_t(effect - n);
    if (idle) {
      if (effectCountdown_ == 0) effectCountdown_ = effectTickLength_;
    } else if (effect <= LAST_WORK_COUNTDOWN + 1) {
      effectTick(effectCountdown_);
    }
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
    for (uint32_t i = 0; i < plain; ++i) {
      bus_.endTick();
      recordHeldMix();
    }
    clockSteps(plain);
    rowCountdown_ = uint32_t(untilRow - plain);
    done += plain;
    if (done == count) break;
    clockSteps(1);
    recordHeldMix();
    rowCountdown_ = 0;
    midiRow();
    bus_.endTick();
    ++done;
    if (!isPlaying()) break;
  }
  countTicks(done);
  return done;
}

template <DeviceKind K>
uint32_t Engine::runPreview(uint32_t count) {
  // No rows, no effect ticks, no clock: the preview's voices only, until their notes end.
  uint32_t done = 0;
  while (done < count && previewing_) {
    const uint32_t n = std::min({count - done, previewTicksLeft(), MIX_STRETCH});
    mixTicks<K, false>(previewVoices_, n);
    countDownPreview(n);
    done += n;
  }
  return done;
}

// A song on its own ticks (engine/song_ticks.cpp): its ticks between the row ticks.
template <DeviceKind K>
uint32_t Engine::runSongTicks(uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t untilRow = ticksToNextRow();
    if (untilRow == 1) {
      rowTick<K>();
      ++done;
      if (!isPlaying()) break;
      continue;
    }
    const bool tickDue = tickInRow_ + 1 < ticksInRow_;
    if (tickDue && untilSongTick_ == 0) {
      trackerTick();
      continue;
    }
    const uint32_t n = std::min({count - done, untilRow - 1, tickDue ? untilSongTick_ : untilRow, MIX_STRETCH});
    if (keepMix_)
      mixTicks<K, true>(voices_, n);
    else
      mixTicks<K, false>(voices_, n);
    clockSteps(n);
    rowCountdown_ = untilRow - n;
    if (tickDue) untilSongTick_ -= n;
    done += n;
  }
  countTicks(done);
  return done;
}

Engine::TickRunner Engine::songTicksRunner(DeviceKind kind) {
  switch (kind) {
    case KIND_JDAC: return &Engine::runSongTicks<KIND_JDAC>;
    case KIND_SOUND_BLASTER: return &Engine::runSongTicks<KIND_SOUND_BLASTER>;
    case KIND_STEREO_JDAC: return &Engine::runSongTicks<KIND_STEREO_JDAC>;
    case KIND_SOUND_BLASTER_386: return &Engine::runSongTicks<KIND_SOUND_BLASTER_386>;
    case KIND_FM: return &Engine::runSongTicks<KIND_FM>;
    default: return &Engine::runSongTicks<KIND_SPEAKER>;
  }
}

template <DeviceKind K>
Engine::TickRunner Engine::sampledRunner(bool preview) {
  return preview ? &Engine::runPreview<K> : &Engine::runSampled<K>;
}

Engine::TickRunner Engine::runnerFor(DeviceKind kind, bool preview) {
  switch (kind) {
    case KIND_JDAC: return sampledRunner<KIND_JDAC>(preview);
    case KIND_SOUND_BLASTER: return sampledRunner<KIND_SOUND_BLASTER>(preview);
    case KIND_STEREO_JDAC: return sampledRunner<KIND_STEREO_JDAC>(preview);
    case KIND_SOUND_BLASTER_386: return sampledRunner<KIND_SOUND_BLASTER_386>(preview);
    case KIND_MIDI: return preview ? &Engine::runMidiPreview : &Engine::runMidi;
    case KIND_FM: return sampledRunner<KIND_FM>(preview);
    default: return sampledRunner<KIND_SPEAKER>(preview);
  }
}

}  // namespace rux
