// Amiga MOD files of four tracks, 31 instruments ("M.K." or "FLT4" at 1080) or 15, in the
// layout of mod_layout.h.
#include <algorithm>

#include "engine/number_text.h"
#include "files/amiga_periods.h"
#include "files/byte_reader.h"
#include "files/foreign_module.h"
#include "files/import_layout.h"
#include "files/mod_layout.h"

namespace rux {

namespace {

constexpr std::size_t NAME_BYTES_USED = 21;
constexpr std::size_t PREFIX_COLON_LAST = 7;
constexpr int HIGHEST_MOD_PATTERN = PATTERNS - 2;  // MOD pattern 254 is RUX's 255

struct Converted {
  uint8_t effect;
  uint8_t parameter;
};

// A MOD effect in RUX's terms; set-volume goes into the event's volume instead.
Converted convertEffect(uint8_t effect, uint8_t parameter, uint8_t& volume, ModTiming& timing) {
  switch (effect) {
    case MOD_ARPEGGIO: return parameter == 0 ? Converted{0, 0} : Converted{EFFECT_L, parameter};
    case MOD_PORTA_UP: return {EFFECT_F, parameter};
    case MOD_PORTA_DOWN: return {EFFECT_E, parameter};
    case MOD_TONE_PORTA: return {EFFECT_G, parameter};
    case MOD_VIBRATO: return {EFFECT_H, parameter};
    case MOD_PORTA_VOLUME_SLIDE: return {EFFECT_J, parameter};
    case MOD_VIBRATO_VOLUME_SLIDE: return {EFFECT_K, parameter};
    case MOD_TREMOLO: return {EFFECT_M, parameter};
    case MOD_SAMPLE_OFFSET: return {EFFECT_I, parameter};
    case MOD_VOLUME_SLIDE: return {EFFECT_D, parameter};
    // A MOD position counts from 0, RUX's jump from order position 1.
    case MOD_POSITION_JUMP: return {EFFECT_B, uint8_t(parameter < 0xFF ? parameter + 1 : 0xFF)};
    case MOD_SET_VOLUME:
      volume = parameter == 0 ? 1 : std::min<uint8_t>(parameter, NORMAL_VOLUME);
      return {0, 0};
    case MOD_PATTERN_BREAK: return {EFFECT_C, parameter};
    case MOD_EXTENDED: return parameter < 16 ? Converted{0, 0} : Converted{EFFECT_N, parameter};
    case MOD_SET_SPEED:
      if (parameter == 0) return {0, 0};
      return {EFFECT_A, timing.apply(parameter)};
    default: return {0, 0};
  }
}

// The sample name: bytes below 32 read as spaces, a prefix up to a colon among the first
// seven characters (st-01:) dropped, the first 12 characters of the rest.
SampleName sampleNameFrom(std::string field) {
  for (char& c : field)
    if (uint8_t(c) < 32) c = ' ';
  std::size_t colon = field.find(':');
  if (colon != std::string::npos && colon < PREFIX_COLON_LAST) field.erase(0, colon + 1);
  return SampleName(field);
}

class ModImport {
 public:
  ModImport(std::span<const uint8_t> file, Module& module) : in_(file), module_(module) {}

  ImportResult run() {
    result_.iHertz = MOD_IHERTZ;
    return hasSignature() ? importWith<ModHeader31>() : importWith<ModHeader15>();
  }

 private:
  // Only a signature chooses the 31-instrument layout.
  bool hasSignature() const {
    ByteReader probe = in_;
    probe.seek(offsetof(ModHeader31, signature));
    FileChars<4> signature{};
    probe.record(signature);
    return signature == MOD_SIGNATURE_MK || signature == MOD_SIGNATURE_FLT4;
  }

  // A file that ends inside its header has no song (a file with a signature always holds its
  // header). After the header, missing pattern bytes read as zero, and missing sample bytes
  // are what readSampleData reports.
  template <class Header>
  ImportResult importWith() {
    Header header{};
    in_.record(header);
    if (in_.shortRead()) return refuse(REFUSAL_CUT_SHORT);
    patternsAt_ = sizeof(Header);
    readHeader(header.song);
    readInstruments(header.song.instruments);
    readOrders(header.song);
    if (!layoutFits()) return refuse(REFUSAL_OUT_OF_MEMORY);
    stackSampleBlocks(module_);
    readPatterns();
    readSampleData();
    return result_;
  }

  ImportResult refuse(const char* text) {
    result_.accepted = false;
    result_.messages.push_back(text);
    return result_;
  }

  void readHeader(const auto& song) {
    SongHeader& header = module_.header;
    header.name = textUpToZero<32>(song.name.view());
    header.tempoWhole = MOD_TEMPO;
    header.tempoThousandths = 0;
    header.signatureTop = header.signatureBottom = 16;
    header.masterVolume = 100;
  }

  void readInstruments(const auto& instruments) {
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      SampleSlot& slot = module_.samples[n];
      slot = SampleSlot{};
      slot.midiFlags = uint8_t(n % 16);
      if (std::size_t(n) <= instruments.size()) readInstrument(n, instruments[std::size_t(n - 1)], slot);
      if (slot.length != 0) lastSlotWithData_ = n;
    }
  }

  void readInstrument(int n, const ModInstrument& instrument, SampleSlot& slot) {
    slot.name = sampleNameFrom(std::string(instrument.name.view().substr(0, NAME_BYTES_USED)));
    declared_[n] = uint32_t(instrument.lengthWords) * 2;
    slot.volume = uint8_t(std::min<uint8_t>(instrument.volume, 64) * 100 / 64);
    uint32_t loopStart = uint32_t(instrument.loopStartWords) * 2;
    uint32_t loopEnd = loopStart + uint32_t(instrument.loopWords) * 2;
    // A length of 32768 words or more does not fit RUX's 16 bits: the sample keeps its first
    // MAX_MOD_SAMPLE bytes, and the file's later samples are still found where they are.
    bool cut = declared_[n] > MAX_MOD_SAMPLE;
    slot.length = uint16_t(cut ? MAX_MOD_SAMPLE : declared_[n]);
    // A loop end past 16 bits is the end of the sample (wrapped, it would cut the sound).
    if (loopEnd > 0xFFFF) loopEnd = slot.length;
    if (loopEnd < 3) loopEnd = NO_LOOP;
    if (loopStart < 3 && loopEnd == NO_LOOP) loopStart = NO_LOOP;
    if (loopStart != NO_LOOP && (loopStart > 0xFFFF || (cut && loopStart >= slot.length)))
      loopStart = loopEnd = NO_LOOP;
    slot.loopStart = uint16_t(loopStart);
    slot.loopEnd = uint16_t(loopEnd);
  }

  void readOrders(const auto& song) {
    // Positions beyond the 128 of the table do not exist.
    int songLength = std::min<int>(song.songLength, MOD_POSITIONS);
    const std::array<uint8_t, MOD_POSITIONS>& positions = song.positions;
    for (int i = 0; i < ORDER_POSITIONS; ++i) module_.orderList[i + 1] = i < songLength ? uint8_t(positions[i] + 1) : 0;
    // The position right after the song counts too.
    int last = std::min<int>(songLength, MOD_POSITIONS - 1);
    highest_ = *std::max_element(positions.begin(), positions.begin() + last + 1);
    highest_ = std::min(highest_, HIGHEST_MOD_PATTERN);
  }

  bool layoutFits() const {
    uint64_t sampleParagraphs = 1;
    for (int n = 1; n < SAMPLE_SLOTS; ++n) sampleParagraphs += module_.samples[n].blockParagraphs();
    return importFits(module_, highest_ + 1, sampleParagraphs);
  }

  void readPatterns() {
    placeImportedPatterns(module_, highest_ + 1, [this](int p, std::span<uint8_t> rows) {
      in_.seek(patternsAt_ + IMPORTED_PATTERN_BYTES * std::size_t(p - 1));
      in_.read(rows);
      for (uint32_t e = 0; e < IMPORTED_PATTERN_BYTES / EVENT_BYTES; ++e) convertEvent(rows.data() + e * EVENT_BYTES, e % TRACKS);
    });
  }

  void convertEvent(uint8_t* b, uint32_t track) {
    const ModEvent event = ModEvent::decode(b);
    uint16_t period = event.period;
    uint8_t instrument = event.instrument;
    uint8_t volume = NORMAL_VOLUME;
    Converted effect = convertEffect(event.effect, event.parameter, volume, timing_);
    uint8_t note = period == 0 ? NOTE_NONE : noteForPeriod(period);
    if (note == NOTE_NONE && period != 0 && !periodMessageShown_) {
      result_.messages.push_back("Error while converting. (P:" + std::to_string(period) + ")");
      periodMessageShown_ = true;
    }
    // There is no slot above 31: such a number leaves the track with its last sample.
    if (instrument >= SAMPLE_SLOTS) instrument = 0;
    if (instrument != 0) lastSample_[track] = instrument;
    encodeEvent({note, lastSample_[track], volume, effect.effect, effect.parameter}, b);
  }

  void readSampleData() {
    in_.seek(patternsAt_ + IMPORTED_PATTERN_BYTES * std::size_t(highest_ + 1));
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      SampleSlot& slot = module_.samples[n];
      auto data = module_.arena.span(slot.dataLinear(), slot.length);
      uint32_t missing = uint32_t(data.size() - in_.read(data));
      in_.skip(declared_[n] - slot.length);
      reportMissing(n, missing);
      // Missing bytes read as zero, silence once converted.
      for (uint8_t& b : data) b ^= 0x80;
    }
  }

  void reportMissing(int n, uint32_t missing) {
    if (missing == 0 || (missing == 4 && n == lastSlotWithData_) || sampleMessageShown_) return;
    result_.messages.push_back("Error while converting. (I:" + decimalText(uint16_t(n), 2) +
                               ", O:" + decimalText(uint16_t(missing), 5) + ")");
    sampleMessageShown_ = true;
  }

  ByteReader in_;
  Module& module_;
  ImportResult result_;
  std::size_t patternsAt_ = 0;
  int highest_ = 0;
  int lastSlotWithData_ = 0;
  std::array<uint32_t, SAMPLE_SLOTS> declared_{};
  std::array<uint8_t, TRACKS> lastSample_{1, 1, 1, 1};
  ModTiming timing_;
  bool periodMessageShown_ = false;
  bool sampleMessageShown_ = false;
};

}  // namespace

ImportResult convertMod(std::span<const uint8_t> file, Module& module) { return ModImport(file, module).run(); }

}  // namespace rux
