#pragma once
// WAV files of unsigned 8-bit PCM, as RUX writes them: the rendered song (ruxtool render and
// the editor's Render) and the samples that Save samples writes for slots named *.WAV.
// Little-endian, the records below in this order:
//
//   WavFileHeader    "RIFF", the size of everything after this field, "WAVE"
//   WavFormatChunk   "fmt ": PCM, channels, frames per second, 8 bits
//   WavSamplerChunk  "smpl": only for a sample with a loop; one forward loop
//   WavDataHeader    "data" and its size, then the frames, channel after channel in a frame
#include <cstdint>
#include <optional>
#include <vector>

#include "files/file_record.h"

namespace rux {

struct WavFileHeader {
  FileChars<4> riff;  // "RIFF"
  LongLE size;        // of all that follows: 4 + the chunks
  FileChars<4> wave;  // "WAVE"
};
static_assert(sizeof(WavFileHeader) == 12 && offsetof(WavFileHeader, size) == 4);

struct WavFormatChunk {
  FileChars<4> id;    // "fmt "
  LongLE size;        // 16
  WordLE format;      // 1: PCM
  WordLE channels;    // 1 or 2
  LongLE rate;        // frames per second
  LongLE byteRate;    // rate × channels
  WordLE frameBytes;  // channels
  WordLE bits;        // 8: unsigned bytes, 128 is silence
};
static_assert(sizeof(WavFormatChunk) == 24 && offsetof(WavFormatChunk, rate) == 12);

struct WavSampleLoop {
  LongLE cuePoint;   // 0
  LongLE type;       // 0: forward
  LongLE start;      // first frame of the loop
  LongLE end;        // last frame of the loop (included)
  LongLE fraction;   // 0
  LongLE playCount;  // 0: for ever
};
static_assert(sizeof(WavSampleLoop) == 24);

struct WavSamplerChunk {
  FileChars<4> id;       // "smpl"
  LongLE size;           // 36 + 24
  LongLE manufacturer;   // 0
  LongLE product;        // 0
  LongLE samplePeriod;   // nanoseconds per frame
  LongLE unityNote;      // 60: RUX's C4, at which a sample sounds as recorded
  LongLE pitchFraction;  // 0
  LongLE smpteFormat;    // 0
  LongLE smpteOffset;    // 0
  LongLE loopCount;      // 1
  LongLE samplerData;    // 0
  WavSampleLoop loop;
};
static_assert(sizeof(WavSamplerChunk) == 68 && offsetof(WavSamplerChunk, loopCount) == 36);

struct WavDataHeader {
  FileChars<4> id;  // "data"
  LongLE size;      // of the frames
};
static_assert(sizeof(WavDataHeader) == 8);

// The header of a file without a loop.
inline constexpr std::size_t WAV_HEADER_BYTES = sizeof(WavFileHeader) + sizeof(WavFormatChunk) + sizeof(WavDataHeader);
static_assert(WAV_HEADER_BYTES == 44);
// The largest data a WAV file's 32-bit sizes can describe.
inline constexpr uint64_t WAV_MAX_DATA = 0xFFFFFFFFull - 36;

// A loop in frames: the first frame, and the end it does not include.
struct WavLoop {
  uint32_t start = 0;
  uint32_t end = 0;
};

// Everything before the frames: the header, the format, the loop when there is one, and
// the data chunk's header.
std::vector<uint8_t> wavHeader(uint32_t rate, int channels, uint32_t dataBytes, std::optional<WavLoop> loop = {});

}  // namespace rux
