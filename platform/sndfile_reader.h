#pragma once
// The sound-file reader on libsndfile, reading from memory. Only the four formats RUX takes
// reach libsndfile; a file is one of them by its first bytes:
//
//   format  bytes 0..3  bytes 8..11     chunks after byte 12
//   WAV     "RIFF"      "WAVE"          id, size (little-endian), data, a pad byte if odd
//   WAV     "RF64"      "WAVE"          (sizes in its ds64 chunk; left to libsndfile)
//   AIFF    "FORM"      "AIFF", "AIFC"  id, size (big-endian), data, a pad byte if odd
//   FLAC    "fLaC"
//   Ogg     "OggS"
//
// A WAV or AIFF whose chunks claim more bytes than the file holds is damaged (a file cut
// short, or a hostile size), and so is a file that ends before the frames its header
// declares, or that libsndfile cannot decode.
#include "platform/sound_file_reader.h"

namespace rux {

class SndfileReader final : public SoundFileReader {
 public:
  SoundReadResult read(std::span<const uint8_t> bytes, uint64_t fileSize, const FrameLimit& limit,
                       DecodedSound& sound) const override;
};

}  // namespace rux
