#include "files/song_render.h"

#include <algorithm>

#include "engine/song_setup.h"
#include "files/wav_file.h"

namespace rux {

namespace {

// Ticks of one stretch: between two looks at the progress (and at Esc, in the editor).
constexpr uint32_t STRETCH_TICKS = 1u << 16;

}  // namespace

SongRender::SongRender(const Module& module, Engine& engine, DeviceKind kind, uint16_t sbPort, uint16_t pHertz,
                       uint16_t iHertz, DeviceFrames& devices, std::optional<uint64_t> ticks)
    : engine_(engine), devices_(devices) {
  selectKind(engine_, kind, sbPort);
  engine_.bus().attach(nullptr);
  // The playing time is measured by the rows alone, and the voices start again as new.
  ticks_ = std::min(ticks ? *ticks : playingTime(module, engine_, pHertz, iHertz, LONGEST_RENDER), LONGEST_RENDER);
  engine_.clearVoices();
  devices_.configure(kind, engine_.port1(), engine_.port2(), pHertz);
  engine_.bus().attach(&devices_);
  startSong(module, engine_, {.pHertz = pHertz, .iHertz = iHertz});
  width_ = std::size_t(devices_.channels());
  header_ = wavHeader(pHertz, int(width_), uint32_t(ticks_ * width_));
}

SongRender::~SongRender() {
  engine_.engineStop();
  engine_.bus().attach(nullptr);
}

std::span<const uint8_t> SongRender::renderMore() {
  if (done_ >= ticks_) return {};
  const uint32_t n = uint32_t(std::min<uint64_t>(STRETCH_TICKS, ticks_ - done_));
  engine_.runTicks(n);
  frames_.resize(n * width_);
  // Past the song's end the device holds its last value.
  devices_.pullFrames(frames_);
  done_ += n;
  return frames_;
}

}  // namespace rux
