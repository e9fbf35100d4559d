// The timer interrupt: row ticks, stretches of mixed ticks with the effect ticks' work between
// them, one specialised runner per device kind; the same for MIDI, which mixes nothing; and the
// runners of a preview's voices.
#include <algorithm>
#include <type_traits>

#include "engine/device_writers.h"
#include "engine/engine.h"
#include "engine/mixer.h"

namespace rux {

template <DeviceKind K, bool TICK_VALUES>
void Engine::mixStretch(uint32_t count) {
  using Writer = std::conditional_t<TICK_VALUES, ValueWriter<K>, PortWriter<K>>;
  if (history_.kept())
    mixTicks<true>(voices_, store_, volumes, history_, Writer(output_), count, ticking_);
  else
    mixTicks<false>(voices_, store_, volumes, history_, Writer(output_), count, ticking_);
}

template <DeviceKind K>
void Engine::rowTick() {
  // A row tick makes no output sample: the devices hold their value, the speaker gets its
  // pending level again.
  if constexpr (K == KIND_SPEAKER) output_.bus().out(PORT_TIMER2, output_.pendingLevel());
  clock_.advanceBiosClock(1);
  history_.holdMix();
  clock_.passRowTicks(1);
  processRow();
  output_.bus().endTick();
}

template <DeviceKind K, bool TICK_VALUES, bool OWN_TICKS>
uint32_t Engine::runSampled(uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t untilRow = clock_.ticksToNextRow();
    if (untilRow == 1) {
      rowTick<K>();
      ++done;
      if (!isPlaying()) break;
      continue;
    }
    const uint32_t most = std::min({count - done, untilRow - 1, MIX_STRETCH});
    done += OWN_TICKS ? songTickStretch<K, TICK_VALUES>(most) : effectTickStretch<K, TICK_VALUES>(most);
  }
  clock_.countTicks(done);
  return done;
}

template <DeviceKind K, bool TICK_VALUES>
uint32_t Engine::effectTickStretch(uint32_t most) {
  // The effect countdown does work when it passes 14..0; before that, plain ticks. With no
  // effect running that work changes nothing, and only the reload at 0 is left to do.
  const uint32_t effect = clock_.ticksToNextEffectTick();
  const bool idle = TrackEffects::idle(voices_);
  const uint32_t plain = idle ? effect : effect > LAST_WORK_COUNTDOWN + 1 ? effect - LAST_WORK_COUNTDOWN - 1 : 1;
  const uint32_t n = std::min(most, plain);
  mixStretch<K, TICK_VALUES>(n);
  clock_.advanceBiosClock(n);
  clock_.passRowTicks(n);
  clock_.passEffectTicks(n);
  if (idle) {
    if (clock_.effectCountdown() == 0) clock_.startEffectTick();
  } else if (effect <= LAST_WORK_COUNTDOWN + 1) {
    const uint32_t countdown = clock_.effectCountdown();
    if (countdown == 0) clock_.startEffectTick();
    effects_.effectTickWork(voices_, countdown);
  }
  return n;
}

template <DeviceKind K, bool TICK_VALUES>
uint32_t Engine::songTickStretch(uint32_t most) {
  // A tick of the row due before the next output tick runs first, and mixes nothing.
  const bool tickDue = trackerClock_.tickDue();
  if (tickDue && trackerClock_.untilTick() == 0) {
    trackerTick();
    return 0;
  }
  const uint32_t n = tickDue ? std::min(most, trackerClock_.untilTick()) : most;
  mixStretch<K, TICK_VALUES>(n);
  clock_.advanceBiosClock(n);
  clock_.passRowTicks(n);
  if (tickDue) trackerClock_.passTicks(n);
  return n;
}

uint32_t Engine::runMidi(uint32_t count) {
  uint32_t done = 0;
  while (done < count) {
    const uint32_t untilRow = clock_.ticksToNextRow();
    const uint32_t plain = std::min(count - done, untilRow - 1);
    for (uint32_t i = 0; i < plain; ++i) {
      output_.bus().endTick();
      history_.holdMix();
    }
    clock_.advanceBiosClock(plain);
    clock_.passRowTicks(plain);
    done += plain;
    if (done == count) break;
    clock_.advanceBiosClock(1);
    history_.holdMix();
    clock_.passRowTicks(1);
    midiRow();
    output_.bus().endTick();
    ++done;
    if (!isPlaying()) break;
  }
  clock_.countTicks(done);
  return done;
}

template <DeviceKind K>
uint32_t Engine::runPreview(uint32_t count) {
  // No rows, no effect ticks, no clock: the preview's voices only, until their notes end.
  uint32_t done = 0;
  while (done < count && preview_.on) {
    const uint32_t n = std::min({count - done, preview_.ticksLeft(), MIX_STRETCH});
    mixTicks<false>(preview_.voices, store_, volumes, history_, PortWriter<K>(output_), n);
    countDownPreview(n);
    done += n;
  }
  return done;
}

template <DeviceKind K>
Engine::TickRunner Engine::sampledRunner(Runs runs) {
  switch (runs) {
    case Runs::PREVIEW: return &Engine::runPreview<K>;
    case Runs::SONG_TICK_VALUES: return &Engine::runSampled<K, true, false>;
    case Runs::SONG_TICKS: return &Engine::runSampled<K, false, true>;
    case Runs::SONG_TICKS_VALUES: return &Engine::runSampled<K, true, true>;
    default: return &Engine::runSampled<K, false, false>;
  }
}

Engine::TickRunner Engine::runnerFor(DeviceKind kind, Runs runs) {
  switch (kind) {
    case KIND_JDAC: return sampledRunner<KIND_JDAC>(runs);
    case KIND_SOUND_BLASTER: return sampledRunner<KIND_SOUND_BLASTER>(runs);
    case KIND_STEREO_JDAC: return sampledRunner<KIND_STEREO_JDAC>(runs);
    case KIND_SOUND_BLASTER_386: return sampledRunner<KIND_SOUND_BLASTER_386>(runs);
    case KIND_MIDI: return runs == Runs::PREVIEW ? &Engine::runMidiPreview : &Engine::runMidi;
    case KIND_FM: return sampledRunner<KIND_FM>(runs);
    default: return sampledRunner<KIND_SPEAKER>(runs);
  }
}

}  // namespace rux
