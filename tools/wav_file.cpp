/*
 * Builds the header that goes before the samples, writing 32-bit fields as two 16-bit halves, low
 * half first.
 */
#include "tools/wav_file.h"

#include "files/byte_reader.h"

namespace rux::tool {

namespace {

void u32le(ByteWriter& out, uint32_t v) {
  out.u16le(uint16_t(v));
  out.u16le(uint16_t(v >> 16));
}

}  // namespace

std::vector<uint8_t> wavHeader(uint32_t rate, int channels, uint32_t dataBytes) {
  ByteWriter out;
  out.text("RIFF");
  // The 44 header bytes less the 8 up to here; dataBytes above WAV_MAX_DATA would wrap.
  u32le(out, 36 + dataBytes);
  out.text("WAVE");
  out.text("fmt ");
  u32le(out, 16);
  out.u16le(1);
  out.u16le(uint16_t(channels));
  u32le(out, rate);
  u32le(out, rate * uint32_t(channels));
  out.u16le(uint16_t(channels));
  out.u16le(8);
  out.text("data");
  u32le(out, dataBytes);
  return std::move(out.data());
}

}  // namespace rux::tool
