#pragma once
// Small STM, MTM and MOD files built byte by byte for the import tests, and the layout rules
// every imported module must keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/module.h"
#include "tests/support/arena_checks.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

inline void putBytes(std::vector<uint8_t>& bytes, std::size_t at, const std::vector<uint8_t>& value) {
  if (bytes.size() < at + value.size()) bytes.resize(at + value.size());
  std::copy(value.begin(), value.end(), bytes.begin() + std::ptrdiff_t(at));
}
inline void putText(std::vector<uint8_t>& bytes, std::size_t at, const std::string& text) {
  putBytes(bytes, at, std::vector<uint8_t>(text.begin(), text.end()));
}
inline std::vector<uint8_t> le16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
inline std::vector<uint8_t> be16(uint16_t v) { return {uint8_t(v >> 8), uint8_t(v)}; }

// An STM (or MTM) file: header, 31 instrument records, 128 order bytes, the patterns and
// the sample data of the samples added, each padded to 16 bytes (STM) or not (MTM).
class StmBuilder {
 public:
  explicit StmBuilder(uint8_t patterns = 1, uint8_t fileType = 2) : patterns_(patterns) {
    bytes_.assign(1168 + std::size_t(patterns) * 1024, 0);
    putText(bytes_, 0, "Song");
    putText(bytes_, 20, "!Scream!");
    bytes_[28] = 26;
    bytes_[29] = fileType;
    bytes_[32] = 96;
    bytes_[33] = patterns;
    bytes_[34] = 64;
    for (int i = 0; i < 128; ++i) bytes_[1040 + i] = 99;
    // Every event empty: no note, no instrument, volume 65, no effect.
    for (int p = 0; p < patterns; ++p)
      for (int e = 0; e < 256; ++e) putBytes(bytes_, 1168 + p * 1024 + e * 4, {0xFF, 0x01, 0x80, 0x00});
  }
  StmBuilder& header(std::size_t offset, uint8_t value) {
    bytes_[offset] = value;
    return *this;
  }
  StmBuilder& order(int index, uint8_t value) { return header(1040 + index, value); }
  StmBuilder& event(int pattern, int row, int track, std::vector<uint8_t> e) {
    putBytes(bytes_, 1168 + pattern * 1024 + (row * 4 + track) * 4, e);
    return *this;
  }
  // Instrument record of slot n; data are the signed sample bytes stored in the file.
  StmBuilder& instrument(int n, const std::string& name, std::vector<uint8_t> data, uint16_t loopStart,
                         uint16_t loopEnd, uint8_t volume, uint16_t c2, uint8_t channel = 0, uint8_t program = 0,
                         uint8_t note = 0) {
    std::size_t at = 48 + 32 * std::size_t(n - 1);
    putText(bytes_, at, name);
    bytes_[at + 14] = channel;
    bytes_[at + 15] = program;
    putBytes(bytes_, at + 16, le16(uint16_t(data.size())));
    putBytes(bytes_, at + 18, le16(loopStart));
    putBytes(bytes_, at + 20, le16(loopEnd));
    bytes_[at + 22] = volume;
    putBytes(bytes_, at + 24, le16(c2));
    bytes_[at + 26] = note;
    data_[std::size_t(n)] = std::move(data);
    return *this;
  }
  std::vector<uint8_t> build(bool padded = true) const {
    std::vector<uint8_t> out = bytes_;
    for (const auto& d : data_) {
      out.insert(out.end(), d.begin(), d.end());
      if (padded) out.resize(out.size() + (16 - d.size() % 16) % 16, 0);
    }
    return out;
  }

 private:
  uint8_t patterns_;
  std::vector<uint8_t> bytes_;
  std::array<std::vector<uint8_t>, 32> data_;
};

// A MOD file of the 31-instrument kind unless signature says otherwise.
class ModBuilder {
 public:
  explicit ModBuilder(int patterns = 1, const std::string& signature = "M.K.") {
    bool wide = signature == "M.K." || signature == "FLT4";
    instruments_ = wide ? 31 : 15;
    positions_ = wide ? 952 : 472;
    patternsAt_ = wide ? 1084 : 600;
    bytes_.assign(patternsAt_ + std::size_t(patterns) * 1024, 0);
    if (wide) putText(bytes_, 1080, signature);
    putText(bytes_, 0, "Amiga song");
    bytes_[positions_ - 2] = 1;
  }
  ModBuilder& songLength(uint8_t length) {
    bytes_[positions_ - 2] = length;
    return *this;
  }
  ModBuilder& position(int index, uint8_t pattern) {
    bytes_[positions_ + index] = pattern;
    return *this;
  }
  ModBuilder& event(int pattern, int row, int track, uint16_t period, uint8_t instrument, uint8_t effect,
                    uint8_t parameter) {
    putBytes(bytes_, patternsAt_ + pattern * 1024 + (row * 4 + track) * 4,
             {uint8_t((instrument & 0xF0) | (period >> 8)), uint8_t(period), uint8_t(((instrument & 15) << 4) | effect),
              parameter});
    return *this;
  }
  ModBuilder& instrument(int n, const std::string& name, std::vector<uint8_t> data, uint16_t loopStartWords,
                         uint16_t loopWords, uint8_t volume, uint16_t lengthWords = 0xFFFF) {
    std::size_t at = 20 + 30 * std::size_t(n - 1);
    putText(bytes_, at, name);
    putBytes(bytes_, at + 22, be16(lengthWords != 0xFFFF ? lengthWords : uint16_t(data.size() / 2)));
    bytes_[at + 25] = volume;
    putBytes(bytes_, at + 26, be16(loopStartWords));
    putBytes(bytes_, at + 28, be16(loopWords));
    data_[std::size_t(n)] = std::move(data);
    return *this;
  }
  // Finetune −8..7 of instrument n, in eighths of a semitone.
  ModBuilder& finetune(int n, int eighths) {
    bytes_[20 + 30 * std::size_t(n - 1) + 24] = uint8_t(eighths & 15);
    return *this;
  }
  std::vector<uint8_t> build() const {
    std::vector<uint8_t> out = bytes_;
    for (const auto& d : data_) out.insert(out.end(), d.begin(), d.end());
    return out;
  }
  std::size_t patternsAt() const { return patternsAt_; }

 private:
  int instruments_;
  std::size_t positions_;
  std::size_t patternsAt_;
  std::vector<uint8_t> bytes_;
  std::array<std::vector<uint8_t>, 32> data_;
};

// Patterns packed upward from arenaFirst, each with its endRow; sample blocks one below the
// other from arenaTop, none reaching another or the spare paragraph behind the patterns.
inline void expectSoundLayout(const Module& module) {
  EXPECT_TRUE(test::layoutSound(module));
  EXPECT_TRUE(test::endRowsAsWritten(module));
}

}  // namespace
}  // namespace rux
