#pragma once
// The fields RUX's file layouts are made of. Each field type is exactly its bytes in the file,
// with alignment 1, so a struct of them is a header or a record byte for byte: the struct is
// the layout, static_asserts beside it state its size and its fields' offsets, and
// ByteReader::record and ByteWriter::record read and write it whole.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace rux {

// A 16-bit word in the file's byte order.
template <bool HIGH_BYTE_FIRST>
class FileWord {
 public:
  constexpr FileWord() = default;
  constexpr FileWord(uint16_t value) {
    bytes_[HIGH_BYTE_FIRST ? 0 : 1] = uint8_t(value >> 8);
    bytes_[HIGH_BYTE_FIRST ? 1 : 0] = uint8_t(value);
  }
  constexpr operator uint16_t() const {
    return uint16_t(bytes_[HIGH_BYTE_FIRST ? 0 : 1] << 8 | bytes_[HIGH_BYTE_FIRST ? 1 : 0]);
  }

 private:
  std::array<uint8_t, 2> bytes_{};
};
using WordLE = FileWord<false>;
using WordBE = FileWord<true>;

// A 32-bit word, low byte first (RIFF files).
class LongLE {
 public:
  constexpr LongLE() = default;
  constexpr LongLE(uint32_t value) : low_(uint16_t(value)), high_(uint16_t(value >> 16)) {}
  constexpr operator uint32_t() const { return uint32_t(uint16_t(low_)) | uint32_t(uint16_t(high_)) << 16; }

 private:
  WordLE low_;
  WordLE high_;
};

// Bytes the reader skips and the writer fills with zeros.
template <std::size_t N>
using Reserved = std::array<uint8_t, N>;

// Characters as another tracker stores them: a name ends at its first zero byte.
template <std::size_t N>
struct FileChars {
  std::array<char, N> chars{};

  std::string_view view() const { return {chars.data(), N}; }
  bool operator==(std::string_view text) const { return view() == text; }
  // The text with its trailing spaces as zero bytes, cut or padded to N.
  static FileChars zeroPadded(std::string_view text) {
    text = text.substr(0, std::min(text.size(), N));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    FileChars field;
    std::copy(text.begin(), text.end(), field.chars.begin());
    return field;
  }
};

// What ByteReader::record and ByteWriter::record take: a struct that is nothing but its bytes.
template <class Record>
concept FileRecord = std::is_trivially_copyable_v<Record> && alignof(Record) == 1;

// One statement of which record field holds which field in memory serves both directions: a
// list of pairs, [](auto& file, auto& memory, auto move) { move(file.a, memory.a); ... },
// that ByteReader::recordInto runs with INTO_MEMORY and ByteWriter::recordFrom with INTO_FILE.
inline constexpr auto INTO_MEMORY = [](const auto& field, auto& value) { value = field; };
inline constexpr auto INTO_FILE = [](auto& field, const auto& value) {
  field = std::remove_cvref_t<decltype(field)>(value);
};

}  // namespace rux
