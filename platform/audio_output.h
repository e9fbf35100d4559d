#pragma once
// The sound card on SDL2: a device opened at the output rate, unsigned 8-bit, mono or stereo,
// exactly as asked (SDL converts to what the card takes). Its callback asks a FrameSource for
// every buffer, on SDL's audio thread.
#include <cstddef>
#include <cstdint>
#include <span>

namespace rux {

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Fills out (frames × channels bytes) on the audio thread.
  virtual void fillFrames(std::span<uint8_t> out) = 0;
};

class AudioOutput {
 public:
  AudioOutput() = default;
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;
  ~AudioOutput();

  // Opens the device paused; false when there is none to open.
  bool open(uint32_t rate, int channels, FrameSource& source);
  // Starts the callbacks.
  void start();
  // Stops the callbacks and closes the device; returns once no callback runs any more.
  void close();
  bool isOpen() const { return device_ != 0; }

 private:
  uint32_t device_ = 0;
  bool sdlStarted_ = false;
};

}  // namespace rux
