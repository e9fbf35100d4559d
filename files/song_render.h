#pragma once
// The song rendered as a WAV file, as fast as the machine allows: a fresh engine plays the
// module once from its first order position through the device models of live playback,
// into unsigned 8-bit frames at PHertz (two channels for the converter pair). ruxtool render
// and the editor's Render both make their file with it, so the two give the same bytes.
#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "model/module.h"
#include "platform/device_frames.h"

namespace rux {

// The longest render: six hours of the fastest rate, far beyond any song and within what a
// WAV file can hold.
inline constexpr uint64_t LONGEST_RENDER = 6ull * 3600 * 50000;

// How many ticks a render takes unless told: the song's playing time, at most LONGEST_RENDER.
uint64_t renderTicks(const Module& module, uint16_t pHertz, uint16_t iHertz);

class SongRender {
 public:
  // A render of ticks ticks (at most LONGEST_RENDER) on kind (not MIDI, which makes no audio)
  // with the ports of the first output code that selects it; devices are configured for it
  // and take the engine's writes until the render is destroyed.
  SongRender(const Module& module, DeviceKind kind, uint16_t sbPort, uint16_t pHertz, uint16_t iHertz, uint64_t ticks,
             DeviceFrames& devices);
  ~SongRender();
  SongRender(const SongRender&) = delete;
  SongRender& operator=(const SongRender&) = delete;

  // Renders the next stretch of ticks; false once all are rendered.
  bool renderMore();
  uint64_t ticks() const { return ticks_; }
  uint64_t ticksDone() const { return done_; }
  // The WAV file: its header and the frames (complete once renderMore has returned false).
  const std::vector<uint8_t>& wav() const { return wav_; }

 private:
  Engine engine_;
  DeviceFrames& devices_;
  uint64_t ticks_;
  uint64_t done_ = 0;
  std::size_t width_;
  std::vector<uint8_t> wav_;
};

}  // namespace rux
