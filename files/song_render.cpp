#include "files/song_render.h"

#include <algorithm>

#include "engine/song_setup.h"
#include "files/wav_file.h"

namespace rux {

namespace {

// Ticks between two looks at the progress (and at Esc, in the editor).
constexpr uint32_t STRETCH_TICKS = 1u << 16;

}  // namespace

uint64_t renderTicks(const Module& module, uint16_t pHertz, uint16_t iHertz) {
  return playingTime(module, pHertz, iHertz, LONGEST_RENDER);
}

SongRender::SongRender(const Module& module, DeviceKind kind, uint16_t sbPort, uint16_t pHertz, uint16_t iHertz,
                       uint64_t ticks, DeviceFrames& devices)
    : engine_(module.arena), devices_(devices), ticks_(std::min(ticks, LONGEST_RENDER)) {
  selectKind(engine_, kind, sbPort);
  devices_.configure(kind, engine_.port1(), engine_.port2(), pHertz);
  engine_.bus().attach(&devices_);
  startSong(module, engine_, {.pHertz = pHertz, .iHertz = iHertz});
  width_ = std::size_t(devices_.channels());
  wav_ = wavHeader(pHertz, int(width_), uint32_t(ticks_ * width_));
  wav_.resize(WAV_HEADER_BYTES + ticks_ * width_);
}

SongRender::~SongRender() {
  engine_.engineStop();
  engine_.bus().attach(nullptr);
}

bool SongRender::renderMore() {
  if (done_ >= ticks_) return false;
  const uint32_t n = uint32_t(std::min<uint64_t>(STRETCH_TICKS, ticks_ - done_));
  engine_.runTicks(n);
  // Past the song's end the device holds its last value.
  devices_.pullFrames({wav_.data() + WAV_HEADER_BYTES + done_ * width_, n * width_});
  done_ += n;
  return done_ < ticks_;
}

}  // namespace rux
