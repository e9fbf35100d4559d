#pragma once
// The engine driven in real time on Linux. For the sampled kinds the sound card's callback
// runs the engine's ticks, one per output frame, and the device models turn the port values
// into the frames; when no audio device opens, and always for MIDI, the timer thread runs
// the ticks that fall due, so the clock and the song position still move in real time.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "engine/play_control.h"
#include "model/config_block.h"
#include "platform/audio_output.h"
#include "platform/pc_hardware.h"
#include "platform/tick_thread.h"

namespace rux {

class LivePlayback final : public PlaybackDriver, private FrameSource {
 public:
  // The hardware must be the engine's (attached to its bus).
  LivePlayback(Engine& engine, PcHardware& hardware, const ConfigBlock& config);
  ~LivePlayback() override { halt(); }

  void prepare() override;
  void run() override;
  void halt() override;

  bool audioOpen() const { return audio_.isOpen(); }

 private:
  void fillFrames(std::span<uint8_t> out) override;
  // The timer thread's job: runs the due ticks and drops the frames nobody hears.
  bool runDueTicks(uint32_t count);

  Engine& engine_;
  PcHardware& hardware_;
  const ConfigBlock& config_;
  AudioOutput audio_;
  TickThread timer_;
  std::vector<uint8_t> unheard_;
};

}  // namespace rux
