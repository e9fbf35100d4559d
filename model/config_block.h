#pragma once
// The configuration block: RUX's every setting in one 488-byte record, held and stored as raw
// little-endian bytes, so that bytes RUX does not interpret (the text behind a directory's
// length, the reserved bytes) travel unchanged.
//
//   offset size  field
//   0      8     signature: string of capacity 7, "cFgReC>"
//   8      2     pHertz: output rate in Hz
//   10     2     iHertz: rate of the sample data in memory, Hz
//   12     2     screenSegment: text video segment (kept, not used on Linux)
//   14     1     outputDevice: OutputDevice code 0..19
//   15     2     sbPort: Sound Blaster base port
//   17     7×58  dirSlots: directory (string of capacity 52), extension (string of capacity 4)
//   423    24    colors: text attributes of the 24 colour roles
//   447    1     note keys: 1 piano keys, anything else RUX's letters
//   448    1     octave of the piano keys: 1..8, anything else 4
//   449    1     edit step of the piano keys + 1: 1..17 (steps 0..16), anything else step 1
//   450    37    reserved: with the three bytes above, ColourTable entries 24..63, unused
//   487    1     endMark: '<'
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace rux {

inline constexpr std::size_t CONFIG_BYTES = 488;
inline constexpr int DIR_SLOTS = 7;
inline constexpr int COLOUR_ROLES = 24;
inline constexpr int COLOUR_TABLE_BYTES = 64;
// What marks a block as RUX's: the signature's text and the last byte.
inline constexpr std::string_view CONFIG_SIGNATURE = "cFgReC>";
inline constexpr uint8_t CONFIG_END_MARK = '<';
// The rates the PHertz and IHertz dialogs take.
inline constexpr uint16_t LOWEST_RATE = 1001;
inline constexpr uint16_t HIGHEST_RATE = 49999;
inline constexpr bool rateInRange(uint32_t rate) { return rate >= LOWEST_RATE && rate <= HIGHEST_RATE; }

// The directory slots by use.
enum DirSlotIndex : int {
  DIR_MODULES = 0,
  DIR_SONGS = 1,
  DIR_SAMPLES = 2,
  DIR_PATTERNS = 3,
  DIR_STM = 4,
  DIR_MOD = 5,
  DIR_MTM = 6,
};
// Each slot's extension in the block RUX ships with: the extension of the slot's kind of file.
inline constexpr std::array<std::string_view, DIR_SLOTS> SHIPPED_EXTENSIONS = {".RXM", ".RXS", ".*",  ".RXP",
                                                                               ".STM", ".MOD", ".MTM"};

class ConfigBlock {
 public:
  static constexpr std::size_t DIRECTORY_CAPACITY = 52;
  static constexpr std::size_t EXTENSION_CAPACITY = 4;

  ConfigBlock() = default;
  explicit ConfigBlock(std::span<const uint8_t> raw);
  // The block RUX ships with.
  static ConfigBlock shipped();

  uint16_t pHertz() const { return word(8); }
  void setPHertz(uint16_t v) { setWord(8, v); }
  uint16_t iHertz() const { return word(10); }
  void setIHertz(uint16_t v) { setWord(10, v); }
  uint16_t screenSegment() const { return word(12); }
  uint8_t outputDevice() const { return bytes_[14]; }
  void setOutputDevice(uint8_t code) { bytes_[14] = code; }
  uint16_t sbPort() const { return word(15); }
  void setSbPort(uint16_t v) { setWord(15, v); }

  std::string directory(int slot) const { return text(dirOffset(slot), DIRECTORY_CAPACITY); }
  void setDirectory(int slot, std::string_view dir) { setText(dirOffset(slot), DIRECTORY_CAPACITY, dir); }
  std::string extension(int slot) const { return text(dirOffset(slot) + 53, EXTENSION_CAPACITY); }
  // The length bytes as stored, which a block from elsewhere may set beyond the capacities.
  uint8_t directoryLength(int slot) const { return bytes_[dirOffset(slot)]; }
  uint8_t extensionLength(int slot) const { return bytes_[dirOffset(slot) + 53]; }
  // The signature's length byte and characters, and the end mark, as stored.
  uint8_t signatureLength() const { return bytes_[0]; }
  std::string_view signatureText() const {
    return {reinterpret_cast<const char*>(bytes_.data() + 1), CONFIG_SIGNATURE.size()};
  }
  uint8_t endMark() const { return bytes_[CONFIG_BYTES - 1]; }

  // The 64 bytes from colors on (24 colour roles and the 40 reserved bytes).
  std::span<const uint8_t> colourTable() const { return {bytes_.data() + 423, COLOUR_TABLE_BYTES}; }
  uint8_t colour(int role) const { return bytes_[423 + role]; }
  void setColour(int role, uint8_t attribute) { bytes_[423 + role] = attribute; }

  // The note column's keys. The bytes hold 0 in blocks from before piano keys, and a byte
  // out of its range reads as that: letters, octave 4, edit step 1.
  static constexpr int DEFAULT_OCTAVE = 4;
  static constexpr int LOWEST_OCTAVE = 1;
  static constexpr int HIGHEST_OCTAVE = 8;
  static constexpr int DEFAULT_EDIT_STEP = 1;
  static constexpr int LARGEST_EDIT_STEP = 16;
  bool pianoKeys() const { return bytes_[PIANO_KEYS_AT] == 1; }
  void setPianoKeys(bool on) { bytes_[PIANO_KEYS_AT] = on ? 1 : 0; }
  int pianoOctave() const;
  void setPianoOctave(int octave);
  int editStep() const;
  void setEditStep(int step);

  std::span<const uint8_t> raw() const { return bytes_; }
  bool operator==(const ConfigBlock&) const = default;

 private:
  static constexpr std::size_t PIANO_KEYS_AT = 447;
  static constexpr std::size_t PIANO_OCTAVE_AT = 448;
  static constexpr std::size_t EDIT_STEP_AT = 449;
  static std::size_t dirOffset(int slot) { return 17 + std::size_t(slot) * 58; }
  uint16_t word(std::size_t at) const { return uint16_t(bytes_[at] | (bytes_[at + 1] << 8)); }
  void setWord(std::size_t at, uint16_t v) {
    bytes_[at] = uint8_t(v);
    bytes_[at + 1] = uint8_t(v >> 8);
  }
  std::string text(std::size_t at, std::size_t capacity) const;
  void setText(std::size_t at, std::size_t capacity, std::string_view s);

  std::array<uint8_t, CONFIG_BYTES> bytes_{};
};

}  // namespace rux
