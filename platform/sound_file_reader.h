#pragma once
// The sound files musicians have (WAV, AIFF, FLAC, Ogg Vorbis), read for the sample slots:
// the platform's reader decodes them with libsndfile; Load samples takes what it gives. A
// file is known by its content, never by its name.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rux {

// A loop in frames of the file: start, and the end it does not include.
struct SoundLoop {
  uint64_t start = 0;
  uint64_t end = 0;
};

// A sound as a sample slot holds one: a single channel of unsigned 8-bit bytes (128 is
// silence) at the file's own rate; the file's channels are mixed into it.
struct DecodedSound {
  uint32_t rate = 0;
  std::vector<uint8_t> data;
  // The file holds more frames than the reader was asked for.
  bool cut = false;
  // The file's first loop (a WAV's smpl loop, an AIFF's sustain loop), of whatever direction.
  std::optional<SoundLoop> loop;
};

enum class SoundRead : uint8_t {
  SOUND,
  NOT_A_SOUND_FILE,  // the content is none of the formats
  DAMAGED,           // it starts as one of them, but cannot be read as one
};

struct SoundReadResult {
  SoundRead outcome = SoundRead::NOT_A_SOUND_FILE;
  // The format the content names ("WAV", "AIFF", "FLAC", "Ogg"), empty when it names none.
  std::string format;
};

class SoundFileReader {
 public:
  virtual ~SoundFileReader() = default;
  // How many frames the caller takes at most of a sound at a rate.
  using FrameLimit = std::function<uint64_t(uint32_t rate)>;
  // Decodes a file of fileSize bytes into sound from its first bytes (all of it, or as much
  // as the caller holds of a huge file: frames beyond them count as cut, not damaged), at
  // most limit(its rate) frames. Nothing outside bytes is read, whatever the file's own
  // fields claim.
  virtual SoundReadResult read(std::span<const uint8_t> bytes, uint64_t fileSize, const FrameLimit& limit,
                               DecodedSound& sound) const = 0;
};

}  // namespace rux
