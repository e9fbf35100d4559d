#pragma once
// The song rendered as a WAV file, as fast as the machine allows: an engine plays the module
// once from its first order position through the device models of live playback, into
// unsigned 8-bit frames at PHertz (two channels for the converter pair). ruxtool render and the
// editor's Render both make their file with it, so the two give the same bytes. The frames come
// a stretch at a time, to be written on as they come: a render holds one stretch, however long
// the song.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "model/module.h"
#include "platform/device_frames.h"

namespace rux {

// The longest render: six hours of the fastest rate, far beyond any song and within what a
// WAV file can hold.
inline constexpr uint64_t LONGEST_RENDER = 6ull * 3600 * 50000;

class SongRender {
 public:
  // A render on kind (not MIDI, which makes no audio) with the ports of the first output code
  // that selects it, on engine, which plays nothing else meanwhile: ticks ticks, or when none
  // are given the song's playing time, measured on the engine first (at most LONGEST_RENDER).
  // devices are configured for it and take the engine's writes until the render is destroyed.
  SongRender(const Module& module, Engine& engine, DeviceKind kind, uint16_t sbPort, uint16_t pHertz, uint16_t iHertz,
             DeviceFrames& devices, std::optional<uint64_t> ticks = std::nullopt);
  ~SongRender();
  SongRender(const SongRender&) = delete;
  SongRender& operator=(const SongRender&) = delete;

  // What comes before the frames in the file.
  std::span<const uint8_t> header() const { return header_; }
  // The frames of the next stretch of ticks (past the song's end the device holds its last
  // value); empty once all are rendered.
  std::span<const uint8_t> renderMore();
  uint64_t ticks() const { return ticks_; }
  uint64_t ticksDone() const { return done_; }

 private:
  Engine& engine_;
  DeviceFrames& devices_;
  uint64_t ticks_;
  uint64_t done_ = 0;
  std::size_t width_ = 1;
  std::vector<uint8_t> header_;
  std::vector<uint8_t> frames_;
};

}  // namespace rux
