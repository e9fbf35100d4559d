// The engine's clock: starting and stopping playback, and running the timer interrupt.
#include "engine/engine.h"

namespace rux {

Engine::Engine(const MemoryArena& arena) : arena_(arena), store_(arena.store()) {
  for (std::size_t channel = 0; channel < lastNotes_.size(); ++channel)
    lastNotes_[channel].status = uint8_t(LastNote{}.status + channel);
}

void Engine::selectOutput(DeviceKind kind, uint16_t port1, uint16_t port2) {
  kind_ = kind;
  if (kind == KIND_SOUND_BLASTER || kind == KIND_SOUND_BLASTER_386) port1 = uint16_t(port1 + DSP_WRITE);
  port1_ = port1;
  port2_ = port2;
}

void Engine::setOrderSegment(int position, Paragraph firstRow) {
  if (position >= 1 && position <= 255) orderTable_[position] = firstRow;
}

void Engine::followInsertedRows(Paragraph rowsAt, Paragraph laterPatterns, uint16_t count) {
  for (Paragraph& entry : orderTable_)
    if (entry != 0 && entry >= laterPatterns) entry = Paragraph(entry + count);
  if (nextRow_ >= rowsAt) nextRow_ = Paragraph(nextRow_ + count);
}

void Engine::followMovedRows(const std::function<Paragraph(Paragraph)>& moved) {
  for (Paragraph& entry : orderTable_)
    if (entry != 0) entry = moved(entry);
  nextRow_ = moved(nextRow_);
}

void Engine::setTempoEntry(int parameter, uint16_t rowLength) {
  if (parameter >= 1 && parameter <= 255) tempoTable_[parameter] = rowLength;
}

void Engine::setSampleInfo(int slot, const SampleInfo& info) {
  if (slot >= 0 && slot < 32) sampleInfo_[slot] = info;
}

void Engine::setTrackEnabled(int track, bool on) {
  if (track < 1 || track > 4) return;
  Voice& v = voices_[track - 1];
  if (!on && isPlaying() && playingKind_ == KIND_MIDI) releaseMidiNote(v);
  v.state = on ? VOICE_SILENT : VOICE_MUTED;
  if (!on) silencePreviewNote(track - 1);
}

void Engine::keepMixHistory(bool on) {
  if (on && !keepMix_) mixKeptFrom_ = ticksRun_ + 1;
  keepMix_ = on;
}

int Engine::playPosition() const { return nextOrder_ - 1; }

int Engine::playRow() const {
  int position = nextOrder_ - 1;
  Paragraph first = position >= 0 && position <= 256 ? orderTable_[position] : 0;
  return int(Paragraph(nextRow_ - first)) + 1;
}

void Engine::engineStart(Paragraph startPattern, uint16_t rowLength, uint16_t timerDivisor, uint16_t clockDivisor,
                         uint16_t tickLength, uint8_t repeat, uint8_t scopeStep) {
  endPreview();
  store_ = arena_.store();
  scopeStep_ = scopeStep;
  repeat_ = repeat;
  tickCounter_.store(0);
  rowCounter_.store(0);
  ticksRun_ = 0;
  lastRun_ = 0;
  mixKeptFrom_ = 1;
  for (Voice& v : voices_) {
    v.meterLevel = 0;
    v.vibratoWaveform = VIBRATO_SINE;
  }
  effectTickLength_ = tickLength;
  effectCountdown_ = 16;
  clockDivisor_ = clockDivisor;
  clockCountdown_ = clockDivisor;
  rowLength_ = rowLength;
  tempoTable_[0] = rowLength;
  rowCountdown_ = rowLength;
  nextOrder_ = 2;
  if (startPattern != 0) {
    orderTable_[2] = 0;
    orderTable_[1] = startPattern;
  }
  orderTable_[256] = 0;
  if (orderTable_[1] == 0) return;
  playing_.store(true, std::memory_order_release);
  playingKind_ = kind_ <= KIND_FM ? kind_ : KIND_SPEAKER;
  runner_ = runnerFor(playingKind_);
  powerUp();
  pendingLevel_ = 32;
  nextRow_ = orderTable_[1];
  timerDivisor_ = timerDivisor;
  programTimer(timerDivisor);
  playFirstRow();
  bus_.flush();
}

void Engine::engineStop() {
  if (!isPlaying()) return;
  playing_.store(false, std::memory_order_release);
  restoreTimer();
  powerDown();
  bus_.flush();
}

uint32_t Engine::runTicks(uint32_t count) {
  if (count == 0 || !(isPlaying() || previewing_)) return 0;
  store_ = arena_.store();
  uint32_t ran = (this->*(isPlaying() ? runner_ : previewRunner_))(count);
  lastRun_ = ran;
  bus_.flush();
  return ran;
}

uint32_t Engine::skipTicks(uint32_t count) {
  if (!isPlaying()) return 0;
  store_ = arena_.store();
  uint32_t done = 0;
  while (done < count && isPlaying()) {
    uint32_t untilRow = ticksToNextRow();
    uint32_t n = count - done < untilRow ? count - done : untilRow;
    clockSteps(n);
    countTicks(n);
    done += n;
    rowCountdown_ = uint16_t(untilRow - n);
    if (n == untilRow) {
      if (playingKind_ == KIND_MIDI)
        midiRow();
      else
        processRow();
    }
  }
  bus_.flush();
  return done;
}

void Engine::clockSteps(uint32_t count) {
  // The BIOS time-of-day count, advanced as the PC's own timer interrupt would have; a
  // countdown or divisor of 0 counts 65536 ticks, as the 16-bit registers did.
  uint32_t left = clockCountdown_ ? clockCountdown_ : 0x10000u;
  const uint32_t divisor = clockDivisor_ ? clockDivisor_ : 0x10000u;
  while (count >= left) {
    count -= left;
    left = divisor;
    if (++biosTicks_ >= 0x1800B0u) biosTicks_ = 0;
  }
  clockCountdown_ = uint16_t(left - count);
}

void Engine::programTimer(uint16_t divisor) {
  bus_.out(PORT_TIMER_CONTROL, 0x34);
  bus_.out(PORT_TIMER0, uint8_t(divisor));
  bus_.out(PORT_TIMER0, uint8_t(divisor >> 8));
  bus_.out(PORT_TIMER_CONTROL, 0x90);
}

void Engine::restoreTimer() {
  bus_.out(PORT_TIMER_CONTROL, 0x34);
  bus_.out(PORT_TIMER0, 0);
  bus_.out(PORT_TIMER0, 0);
  bus_.out(PORT_TIMER_CONTROL, 0xB6);
}

}  // namespace rux
