#pragma once
// The four-voice mix: each output tick every voice moves on by its step and reads its sample
// byte through its volume's table; tracks 1 and 2 make the left sum, 3 and 4 the right, and a
// tick writer (engine/device_writers.h) makes of the sums what its device takes.
//
// Between two ticks that do row or effect work nothing but the voice step happens, so such a
// stretch runs as one tight loop with the voices in locals: the same values at the same ticks
// as one tick at a time, at a fraction of the cost.
#include <array>
#include <cstdint>

#include "engine/mix_history.h"
#include "engine/tables.h"
#include "engine/voice.h"

namespace rux {

namespace mix {

// What a voice that is not sounding reads: every byte contributes 128, and it never ends.
inline constexpr std::array<uint8_t, 256> SILENCE_TABLE = [] {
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
  // A sample taken at the end of the loop or sample playing (Voice::swap).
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
        if (v.swap.pending) [[unlikely]] {
          swap[t] = true;
          swapData[t] = store + toLinear(v.swap.base, 0);
          swapEnd[t] = uint64_t(v.swap.end) << 16;
          swapLoopStart[t] = v.swap.loopStart;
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
        v.swap.pending = false;
        v.sampleBase = v.swap.base;
        v.end = v.swap.end;
        v.loopStart = v.swap.loopStart;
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

}  // namespace mix

// count ticks (at most MIX_STRETCH) of the voices mixed, the sums going to the writer tick by
// tick, each tick's mix (the four voices' sum) kept in the history when KEEP_MIX; silentAtZero
// as for VoiceSteps. The writer
// takes begin(count), then tick(left, right) for every tick, then end(). It is the loop's own
// copy, so that what it holds stays in registers: the bytes it stores could alias anything
// else.
template <bool KEEP_MIX, class Writer>
void mixTicks(std::array<Voice, 4>& voices, const uint8_t* store, const VolumeTables& tables, MixHistory& history,
              const Writer& given, uint32_t count, bool silentAtZero = false) {
  Writer writer = given;
  mix::VoiceSteps v(voices, store, tables, silentAtZero);
  uint32_t sum = history.lastMix();
  uint16_t* const kept = history.stretch();
  writer.begin(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t left = v.contribution(0) + v.contribution(1);
    const uint32_t right = v.contribution(2) + v.contribution(3);
    sum = left + right;
    if constexpr (KEEP_MIX) kept[i] = uint16_t(sum);
    writer.tick(left, right);
  }
  writer.end();
  v.storeInto(voices);
  history.endStretch(count, uint16_t(sum), KEEP_MIX);
}

}  // namespace rux
