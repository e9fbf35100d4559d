// The engine's start and stop, the entry of the timer interrupt, and the measuring of a song's
// playing time by its rows alone.
#include "engine/engine.h"

#include <algorithm>

namespace rux {

Engine::Engine(const MemoryArena& arena) : arena_(arena), store_(arena.store()) {}

void Engine::setTrackEnabled(int track, bool on) {
  if (track < 1 || track > 4) return;
  Voice& v = voices_[std::size_t(track - 1)];
  // With a song playing on MIDI the instrument would hold its note, since a muted voice alone
  // sends it no note-off. Notes of a preview are handled by silencePreviewNote below.
  if (!on && isPlaying() && output_.playingKind() == KIND_MIDI) releaseMidiNote(v);
  v.state = on ? VOICE_SILENT : VOICE_MUTED;
  if (!on) silencePreviewNote(track - 1);
}

void Engine::engineStart(Paragraph startPattern, uint16_t rowLength, uint16_t timerDivisor, uint16_t clockDivisor,
                         uint16_t tickLength, uint8_t repeat, uint8_t scopeStep, uint16_t firstPosition,
                         uint16_t firstRow) {
  endPreview();
  store_ = arena_.store();
  history_.start(scopeStep);
  for (Voice& v : voices_) {
    v.meterLevel = 0;
    // A new note leaves the waveform as it is, so one chosen by N4 in the last song played would
    // otherwise carry over.
    v.vibrato.waveform = VIBRATO_SINE;
  }
  clock_.start({.rowLength = rowLength, .clockDivisor = clockDivisor, .tickLength = tickLength});
  // If the song cannot start, playing_ stays false and the device is neither powered up nor given
  // a new timer rate.
  if (!song_.start(startPattern, rowLength, repeat, firstPosition, firstRow)) return;
  playing_.store(true, std::memory_order_release);
  // Settles playingKind(), which the choice of ticking_ and runner_ below reads, so it has to come
  // first.
  output_.startPlaying();
  ticking_ = tracker_.songTicks().on && output_.playingKind() != KIND_MIDI;
  const bool values = output_.bus().takesTickValues();
  runner_ = ticking_ ? runnerFor(output_.playingKind(), values ? Runs::SONG_TICKS_VALUES : Runs::SONG_TICKS)
                     : runnerFor(output_.playingKind(), values ? Runs::SONG_TICK_VALUES : Runs::SONG);
  output_.powerUp();
  clock_.setTimerDivisor(timerDivisor);
  output_.programTimer(timerDivisor);
  trackerClock_.start(tracker_.songTicks());
  playFirstRow();
  output_.bus().flush();
}

void Engine::engineStop() {
  // Makes a second stop harmless: the timer and power-down writes go out once for each start.
  if (!isPlaying()) return;
  playing_.store(false, std::memory_order_release);
  output_.restoreTimer();
  output_.powerDown();
  output_.bus().flush();
}

uint32_t Engine::runTicks(uint32_t count) {
  if (count == 0 || !(isPlaying() || preview_.on)) return 0;
  store_ = arena_.store();
  const uint32_t ran = (this->*(isPlaying() ? runner_ : previewRunner_))(count);
  history_.setLastRun(ran);
  output_.bus().flush();
  return ran;
}

uint32_t Engine::skipTicks(uint32_t count) {
  if (!isPlaying()) return 0;
  store_ = arena_.store();
  uint32_t done = 0;
  while (done < count && isPlaying()) {
    const uint32_t untilRow = clock_.ticksToNextRow();
    // Never steps past a row tick: with 100 ticks asked for and rows 30 apart, the steps are 30,
    // 30, 30 and 10, and the last reads no row.
    const uint32_t n = count - done < untilRow ? count - done : untilRow;
    clock_.advanceBiosClock(n);
    clock_.countTicks(n);
    done += n;
    clock_.passRowTicks(n);
    // The row read here can end the song, in which case the loop stops and done is less than
    // count.
    if (n == untilRow) {
      if (output_.playingKind() == KIND_MIDI)
        midiRow();
      else
        processRow();
    }
  }
  output_.bus().flush();
  return done;
}

}  // namespace rux
