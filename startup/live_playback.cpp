/*
 * Runs the engine's ticks from one of two sources: the audio callback through fillFrames, or the
 * timer thread through runDueTicks. prepare() sets up the device and run() starts the source; both
 * sources take the engine's mutex around ticks and frames.
 */
#include "startup/live_playback.h"

#include <mutex>

namespace rux {

LivePlayback::LivePlayback(Engine& engine, PcHardware& hardware, const ConfigBlock& config)
    : engine_(engine), hardware_(hardware), config_(config) {}

void LivePlayback::prepare() {
  halt();
  const DeviceKind kind = engine_.deviceKind();
  {
    std::lock_guard lock(engine_.mutex());
    hardware_.audio().configure(kind, engine_.port1(), engine_.port2(), config_.pHertz());
  }
  bool cardPresent;
  if (kind == KIND_MIDI) {
    // The Sound Blaster's MIDI port is there when a host MIDI port is.
    cardPresent = hardware_.connectMidi();
  } else {
    cardPresent = audio_.open(config_.pHertz(), hardware_.audio().channels(), *this);
  }
  std::lock_guard lock(engine_.mutex());
  hardware_.setSoundBlaster(config_.sbPort(), cardPresent);
}

void LivePlayback::run() {
  // Only one source may be started, otherwise the song would advance twice as fast.
  if (audio_.isOpen()) {
    audio_.start();
    return;
  }
  timer_.start(engine_.timerDivisor(), [this](uint32_t count) { return runDueTicks(count); });
}

void LivePlayback::halt() {
  // Both sources are ended before the lock is taken: their callbacks need the same mutex, so
  // waiting for them while holding it could deadlock.
  timer_.stop();
  audio_.close();
  std::lock_guard lock(engine_.mutex());
  hardware_.setSoundBlaster(config_.sbPort(), false);
}

void LivePlayback::fillFrames(std::span<uint8_t> out) {
  std::lock_guard lock(engine_.mutex());
  // One byte per channel makes a frame: 1024 bytes on two channels are 512 frames, hence 512
  // ticks.
  const std::size_t frames = out.size() / std::size_t(hardware_.audio().channels());
  engine_.runTicks(uint32_t(frames));
  // Past the song's end the frames hold the device's last value.
  hardware_.audio().pullFrames(out);
}

bool LivePlayback::runDueTicks(uint32_t count) {
  std::lock_guard lock(engine_.mutex());
  engine_.runTicks(count);
  AudioDevices& audio = hardware_.audio();
  unheard_.resize(audio.framesReady() * std::size_t(audio.channels()));
  audio.pullFrames(unheard_);
  return engine_.isPlaying() || engine_.previewing();
}

}  // namespace rux
