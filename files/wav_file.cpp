/*
 * Lays out the bytes that precede a WAV file's frames, which are not added here. Sizes are summed
 * first, because the RIFF header that opens the output already states the total. A loop adds its
 * sampler chunk to both the sum and the output.
 */
#include "files/wav_file.h"

#include <algorithm>
#include <cmath>

#include "files/byte_reader.h"

namespace rux {

namespace {

constexpr uint16_t PCM = 1;
constexpr uint16_t BITS = 8;
constexpr uint32_t UNITY_NOTE = 60;

// A chunk's four characters, spaces included.
FileChars<4> chunkId(const char (&id)[5]) {
  FileChars<4> chars;
  std::copy(id, id + 4, chars.chars.begin());
  return chars;
}

}  // namespace

std::vector<uint8_t> wavHeader(uint32_t rate, int channels, uint32_t dataBytes, std::optional<WavLoop> loop) {
  const uint32_t loopBytes = loop ? uint32_t(sizeof(WavSamplerChunk)) : 0;
  const uint32_t chunks = uint32_t(sizeof(WavFormatChunk) + sizeof(WavDataHeader)) + loopBytes;
  ByteWriter out;
  out.record(WavFileHeader{.riff = chunkId("RIFF"), .size = 4 + chunks + dataBytes, .wave = chunkId("WAVE")});
  out.record(WavFormatChunk{.id = chunkId("fmt "),
                            .size = 16,
                            .format = PCM,
                            .channels = uint16_t(channels),
                            .rate = rate,
                            .byteRate = rate * uint32_t(channels),
                            .frameBytes = uint16_t(channels),
                            .bits = BITS});
  if (loop) {
    WavSamplerChunk sampler{};
    sampler.id = chunkId("smpl");
    sampler.size = uint32_t(sizeof(WavSamplerChunk) - 8);
    // At 8000 frames per second this is 125000; rate 0 gives 0 instead of a division by zero.
    sampler.samplePeriod = rate ? uint32_t(std::lround(1e9 / rate)) : 0;
    sampler.unityNote = UNITY_NOTE;
    sampler.loopCount = 1;
    sampler.loop.start = loop->start;
    // The end passed in is excluded, the stored one included: 200 becomes 199, and 0 stays 0
    // rather than wrapping.
    sampler.loop.end = loop->end > 0 ? loop->end - 1 : 0;
    out.record(sampler);
  }
  out.record(WavDataHeader{.id = chunkId("data"), .size = dataBytes});
  return std::move(out.data());
}

}  // namespace rux
