#pragma once
// The whole WAV file of a render, header and frames, as the tests compare it.
#include <cstdint>
#include <vector>

#include "files/song_render.h"

namespace rux::test {

inline std::vector<uint8_t> renderedWav(SongRender& render) {
  std::vector<uint8_t> wav(render.header().begin(), render.header().end());
  for (auto frames = render.renderMore(); !frames.empty(); frames = render.renderMore())
    wav.insert(wav.end(), frames.begin(), frames.end());
  return wav;
}

}  // namespace rux::test
