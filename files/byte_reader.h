#pragma once
// The one bounds-checked reader every file format goes through. A read past the end of the
// data yields zero bytes and marks the reader short; nothing is ever read outside the data.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "files/file_record.h"

namespace rux {

class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  std::size_t position() const { return position_; }
  std::size_t size() const { return data_.size(); }
  std::size_t remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }
  // True once any read ran past the end of the data.
  bool shortRead() const { return short_; }

  void seek(std::size_t position) { position_ = position; }
  void skip(std::size_t count) { position_ += count; }

  uint8_t u8() {
    if (position_ >= data_.size()) {
      short_ = true;
      ++position_;
      return 0;
    }
    return data_[position_++];
  }
  uint16_t u16le() {
    uint16_t lo = u8();
    return uint16_t(lo | (u8() << 8));
  }
  uint16_t u16be() {
    uint16_t hi = u8();
    return uint16_t((hi << 8) | u8());
  }
  // count bytes as characters (missing ones are zero).
  std::string text(std::size_t count) {
    std::string s(count, '\0');
    for (auto& c : s) c = char(u8());
    return s;
  }
  // Copies up to out.size() bytes into out; returns how many came from the data (the rest of
  // out is left as it was).
  std::size_t read(std::span<uint8_t> out) {
    std::size_t n = std::min(out.size(), remaining());
    if (n > 0) std::memcpy(out.data(), data_.data() + position_, n);
    if (n < out.size()) short_ = true;
    position_ += out.size();
    return n;
  }
  // A whole record (file_record.h); what the data lacks reads as zero.
  template <FileRecord Record>
  void record(Record& r) {
    std::array<uint8_t, sizeof(Record)> raw{};
    read(raw);
    std::memcpy(&r, raw.data(), sizeof(Record));
  }
  // A whole record, its fields moved into memory by the list of pairs (file_record.h).
  template <FileRecord Record, class Memory, class Fields>
  void recordInto(Memory& memory, Fields fields) {
    Record file{};
    record(file);
    fields(file, memory, INTO_MEMORY);
  }

 private:
  std::span<const uint8_t> data_;
  std::size_t position_ = 0;
  bool short_ = false;
};

// The counterpart for writing files: little- and big-endian words into a byte vector.
class ByteWriter {
 public:
  void u8(uint8_t v) { bytes_.push_back(v); }
  void u16le(uint16_t v) {
    u8(uint8_t(v));
    u8(uint8_t(v >> 8));
  }
  void u16be(uint16_t v) {
    u8(uint8_t(v >> 8));
    u8(uint8_t(v));
  }
  void bytes(std::span<const uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
  void text(const std::string& s) { bytes_.insert(bytes_.end(), s.begin(), s.end()); }
  void zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  template <FileRecord Record>
  void record(const Record& r) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + sizeof(Record));
    std::memcpy(bytes_.data() + at, &r, sizeof(Record));
  }
  // A whole record whose fields the list of pairs (file_record.h) takes from memory; the
  // others are zero.
  template <FileRecord Record, class Memory, class Fields>
  void recordFrom(const Memory& memory, Fields fields) {
    Record file{};
    fields(file, memory, INTO_FILE);
    record(file);
  }
  const std::vector<uint8_t>& data() const { return bytes_; }
  std::vector<uint8_t>& data() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace rux
