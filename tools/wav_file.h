#pragma once
// WAV files of unsigned 8-bit PCM, as ruxtool render writes them. Little-endian:
//
//   offset  size  field
//   0       4     "RIFF"
//   4       4     36 + data size
//   8       4     "WAVE"
//   12      4     "fmt "
//   16      4     16 (the format chunk's size)
//   20      2     1 (PCM)
//   22      2     channels (1 or 2)
//   24      4     frames per second
//   28      4     bytes per second (rate × channels)
//   32      2     bytes per frame (channels)
//   34      2     8 (bits per sample)
//   36      4     "data"
//   40      4     data size
//   44      ...   the frames, channel after channel within a frame
#include <cstdint>
#include <span>
#include <vector>

namespace rux::tool {

inline constexpr std::size_t WAV_HEADER_BYTES = 44;
// The largest data a WAV file's 32-bit sizes can describe.
inline constexpr uint64_t WAV_MAX_DATA = 0xFFFFFFFFull - 36;

std::vector<uint8_t> wavHeader(uint32_t rate, int channels, uint32_t dataBytes);

}  // namespace rux::tool
