#include "platform/sndfile_reader.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace rux {

namespace {

// Rates beyond any recording: a file that claims one is damaged.
constexpr int HIGHEST_RATE = 1'000'000;
// libsndfile's own limit.
constexpr int MOST_CHANNELS = 1024;
// Samples decoded at a time, whatever the number of channels.
constexpr sf_count_t SAMPLES_PER_READ = 16384;

enum class ChunkOrder : uint8_t { NONE, LOW_BYTE_FIRST, HIGH_BYTE_FIRST };

struct SoundFormat {
  const char* name;
  const char* magic;     // bytes 0..3
  const char* kinds[2];  // bytes 8..11, one of these (none: not looked at)
  ChunkOrder chunks;     // how the chunks after byte 12 are laid out (NONE: not checked)
  int majors[3];         // what libsndfile must find it to be (0: no more)
};

constexpr SoundFormat FORMATS[] = {
    {"WAV", "RIFF", {"WAVE", nullptr}, ChunkOrder::LOW_BYTE_FIRST, {SF_FORMAT_WAV, SF_FORMAT_WAVEX, 0}},
    {"WAV", "RF64", {"WAVE", nullptr}, ChunkOrder::NONE, {SF_FORMAT_RF64, 0, 0}},
    {"AIFF", "FORM", {"AIFF", "AIFC"}, ChunkOrder::HIGH_BYTE_FIRST, {SF_FORMAT_AIFF, 0, 0}},
    {"FLAC", "fLaC", {nullptr, nullptr}, ChunkOrder::NONE, {SF_FORMAT_FLAC, 0, 0}},
    {"Ogg", "OggS", {nullptr, nullptr}, ChunkOrder::NONE, {SF_FORMAT_OGG, 0, 0}},
};

bool bytesAre(std::span<const uint8_t> bytes, std::size_t at, const char* text) {
  return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, text, 4) == 0;
}

const SoundFormat* formatOf(std::span<const uint8_t> bytes) {
  for (const SoundFormat& f : FORMATS) {
    if (!bytesAre(bytes, 0, f.magic)) continue;
    if (!f.kinds[0]) return &f;
    for (const char* kind : f.kinds)
      if (kind && bytesAre(bytes, 8, kind)) return &f;
  }
  return nullptr;
}

uint32_t sizeAt(std::span<const uint8_t> bytes, std::size_t at, ChunkOrder order) {
  const uint8_t* p = bytes.data() + at;
  if (order == ChunkOrder::LOW_BYTE_FIRST)
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

uint16_t wordAt(std::span<const uint8_t> bytes, std::size_t at, ChunkOrder order) {
  const uint8_t* p = bytes.data() + at;
  return order == ChunkOrder::LOW_BYTE_FIRST ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
}

// A chunk's data: where they start in the file and how many bytes the chunk says it holds.
struct Chunk {
  std::size_t at = 0;
  uint64_t size = 0;
};

// Calls each chunk of the container in turn (those in bytes); false when the container or a
// chunk would end beyond the file. The pad byte after an odd-sized last chunk may be missing,
// as many writers leave it out.
template <class EachChunk>
bool walkChunks(std::span<const uint8_t> bytes, uint64_t fileSize, ChunkOrder order, const EachChunk& each) {
  if (bytes.size() < 12) return false;
  const uint64_t end = 8 + uint64_t(sizeAt(bytes, 4, order));
  if (end > fileSize + 1) return false;
  const uint64_t walked = std::min<uint64_t>(end, bytes.size());
  for (uint64_t at = 12; at + 8 <= walked;) {
    const uint64_t size = sizeAt(bytes, std::size_t(at) + 4, order);
    if (at + 8 + size > end) return false;
    each(bytes.subspan(std::size_t(at), 4), Chunk{std::size_t(at) + 8, size});
    at += 8 + size + (size & 1);
  }
  return true;
}

// The chunk of an id, when the container holds its first bytes whole.
std::optional<Chunk> chunkOf(std::span<const uint8_t> bytes, ChunkOrder order, const char* id, std::size_t needed) {
  std::optional<Chunk> found;
  walkChunks(bytes, UINT64_MAX - 8, order, [&](std::span<const uint8_t> name, Chunk chunk) {
    if (!found && std::memcmp(name.data(), id, 4) == 0 && chunk.size >= needed && chunk.at + needed <= bytes.size())
      found = chunk;
  });
  return found;
}

// An AIFF's rate, an 80-bit extended number: sign and exponent, then the mantissa whose top
// bit is the whole part.
double extendedNumber(std::span<const uint8_t> bytes, std::size_t at) {
  const int exponent = ((bytes[at] & 0x7F) << 8 | bytes[at + 1]) - 16383 - 63;
  uint64_t mantissa = 0;
  for (std::size_t i = 0; i < 8; ++i) mantissa = mantissa << 8 | bytes[at + 2 + i];
  const double value = std::ldexp(double(mantissa), exponent);
  return (bytes[at] & 0x80) ? -value : value;
}

// The bytes a sample takes in libsndfile's uncompressed encodings; 0 for the others.
int sampleBytesOf(int sfFormat) {
  switch (sfFormat & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return 1;
    case SF_FORMAT_PCM_16: return 2;
    case SF_FORMAT_PCM_24: return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT: return 4;
    case SF_FORMAT_DOUBLE: return 8;
    default: return 0;
  }
}

// What the container's own fields say against what libsndfile found. A WAV's frame size
// (its block align) is its channels' samples: a channel count set to 1024 over a mono file's
// data is not a 1024-channel file. An AIFF's rate must be one (libsndfile takes 0 for 1), and
// a whole file holds every frame it declares.
bool fieldsAgree(std::span<const uint8_t> bytes, bool whole, const SoundFormat& format, const SF_INFO& info) {
  if (format.chunks == ChunkOrder::LOW_BYTE_FIRST && sampleBytesOf(info.format) != 0) {
    const std::optional<Chunk> fmt = chunkOf(bytes, format.chunks, "fmt ", 14);
    return !fmt || wordAt(bytes, fmt->at + 12, format.chunks) == info.channels * sampleBytesOf(info.format);
  }
  if (format.chunks == ChunkOrder::HIGH_BYTE_FIRST) {
    const std::optional<Chunk> comm = chunkOf(bytes, format.chunks, "COMM", 18);
    if (!comm) return true;
    const uint64_t frames = sizeAt(bytes, comm->at + 2, format.chunks);
    return extendedNumber(bytes, comm->at + 8) >= 1.0 && (!whole || frames <= uint64_t(info.frames));
  }
  return true;
}

// True when the container and every chunk in it end inside the file.
bool chunksFit(std::span<const uint8_t> bytes, uint64_t fileSize, ChunkOrder order) {
  return order == ChunkOrder::NONE || walkChunks(bytes, fileSize, order, [](auto, auto) {});
}

bool majorIs(const SoundFormat& format, int sfFormat) {
  for (int major : format.majors)
    if (major != 0 && (sfFormat & SF_FORMAT_TYPEMASK) == major) return true;
  return false;
}

// libsndfile reads through these, from the bytes only.
struct MemoryFile {
  std::span<const uint8_t> bytes;
  sf_count_t at = 0;
};

sf_count_t memoryLength(void* file) { return sf_count_t(static_cast<MemoryFile*>(file)->bytes.size()); }

sf_count_t memorySeek(sf_count_t offset, int whence, void* file) {
  MemoryFile& m = *static_cast<MemoryFile*>(file);
  const sf_count_t size = sf_count_t(m.bytes.size());
  sf_count_t base = whence == SEEK_CUR ? m.at : whence == SEEK_END ? size : 0;
  // Offsets that would overflow or leave the file stop at its ends.
  if (offset > 0 && base > SF_COUNT_MAX - offset) base = size, offset = 0;
  m.at = std::clamp<sf_count_t>(base + offset, 0, size);
  return m.at;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* file) {
  MemoryFile& m = *static_cast<MemoryFile*>(file);
  const sf_count_t n = std::clamp<sf_count_t>(count, 0, sf_count_t(m.bytes.size()) - m.at);
  if (n > 0) std::memcpy(out, m.bytes.data() + m.at, std::size_t(n));
  m.at += n;
  return n;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t memoryTell(void* file) { return static_cast<MemoryFile*>(file)->at; }

struct CloseSoundFile {
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFilePointer = std::unique_ptr<SNDFILE, CloseSoundFile>;

// The mean of a frame's channels as an unsigned byte, nearest to it.
uint8_t monoByte(const float* frame, int channels) {
  double sum = 0;
  for (int c = 0; c < channels; ++c) sum += frame[c];
  double level = std::round(sum / channels * 128.0);
  if (!(level >= -128.0)) level = -128.0;  // also a NaN
  if (level > 127.0) level = 127.0;
  return uint8_t(int(level) + 128);
}

std::optional<SoundLoop> firstLoop(SNDFILE* file) {
  SF_INSTRUMENT instrument{};
  if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) != SF_TRUE) return std::nullopt;
  if (instrument.loop_count < 1 || instrument.loops[0].mode == SF_LOOP_NONE) return std::nullopt;
  return SoundLoop{instrument.loops[0].start, instrument.loops[0].end};
}

}  // namespace

SoundReadResult SndfileReader::read(std::span<const uint8_t> bytes, uint64_t fileSize, const FrameLimit& limit,
                                    DecodedSound& sound) const {
  const SoundFormat* format = formatOf(bytes);
  if (!format) return {SoundRead::NOT_A_SOUND_FILE, {}};
  const SoundReadResult damaged{SoundRead::DAMAGED, format->name};
  fileSize = std::max<uint64_t>(fileSize, bytes.size());
  if (!chunksFit(bytes, fileSize, format->chunks)) return damaged;

  MemoryFile memory{bytes};
  SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
  SF_INFO info{};
  SoundFilePointer file(sf_open_virtual(&io, SFM_READ, &info, &memory));
  if (!file || !majorIs(*format, info.format)) return damaged;
  if (info.channels < 1 || info.channels > MOST_CHANNELS || info.samplerate < 1 || info.samplerate > HIGHEST_RATE)
    return damaged;
  if (!fieldsAgree(bytes, bytes.size() == fileSize, *format, info)) return damaged;

  DecodedSound decoded;
  decoded.rate = uint32_t(info.samplerate);
  decoded.loop = firstLoop(file.get());
  const int channels = info.channels;
  const sf_count_t perRead = std::max<sf_count_t>(1, SAMPLES_PER_READ / channels);
  std::vector<float> frames(std::size_t(perRead * channels));
  // One frame more than the limit tells whether the file holds more.
  const uint64_t maxFrames = std::min<uint64_t>(limit(decoded.rate), UINT64_MAX - 1);
  const uint64_t wanted = maxFrames + 1;
  while (decoded.data.size() < wanted) {
    const sf_count_t ask = sf_count_t(std::min<uint64_t>(uint64_t(perRead), wanted - decoded.data.size()));
    const sf_count_t got = sf_readf_float(file.get(), frames.data(), ask);
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f) decoded.data.push_back(monoByte(frames.data() + f * channels, channels));
    if (got < ask) break;
  }
  const uint64_t got = decoded.data.size();
  if (got > maxFrames) {
    decoded.data.resize(std::size_t(maxFrames));
    decoded.cut = true;
  } else if (bytes.size() < fileSize) {
    // Only the start of a huge file was given: the frames after it are cut, not missing.
    if (got == 0) return damaged;
    decoded.cut = true;
  } else {
    // The file ended before the frames it declares (or, declaring none, before any frame).
    const bool endedEarly = info.frames == SF_COUNT_MAX ? got == 0 : got < uint64_t(info.frames);
    if (sf_error(file.get()) != SF_ERR_NO_ERROR || endedEarly) return damaged;
  }
  sound = std::move(decoded);
  return {SoundRead::SOUND, format->name};
}

}  // namespace rux
