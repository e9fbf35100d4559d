// Amiga MOD files of four tracks, 31 instruments ("M.K.", "M!K!", "FLT4" or "4CHN" at 1080) or
// 15, in the layout of mod_layout.h. The song is translated as it plays (mod_song.h); the
// samples are brought from their rate on the Amiga, with their finetune, to IHertz.
#include <algorithm>
#include <cmath>

#include "engine/number_text.h"
#include "files/mod_periods.h"
#include "files/byte_reader.h"
#include "files/foreign_module.h"
#include "files/import_layout.h"
#include "files/load_refusals.h"
#include "files/mod_layout.h"
#include "files/mod_song.h"
#include "files/protracker_cells.h"
#include "files/sample_rate.h"
#include "model/arena_layout.h"

namespace rux {

namespace {

constexpr std::size_t NAME_BYTES_USED = 21;
constexpr std::size_t PREFIX_COLON_LAST = 7;
constexpr int HIGHEST_MOD_PATTERN = PATTERNS - 2;  // MOD pattern 254 is RUX's 255

// RUX holds a MOD's samples at up to four times the Amiga's C-2 rate where the memory and its
// 16-bit sample lengths allow: the 8.8 steps of the low octaves are then in tune.
constexpr double HIGHEST_RATE_FACTOR = 4.0;
// Paragraphs kept free beside the patterns and blocks when IHertz is chosen.
constexpr double SPARE_PARAGRAPHS = 64;
constexpr uint8_t MODS_GRAVE_RESTART = 0;
constexpr uint8_t FULL_VOLUME = 64;
constexpr uint32_t LONGEST_NOISETRACKER_SAMPLE = 32768 * 2;
// RUX's voices start a loop again at its first byte and drop what they had moved past its end,
// a share of a step on every pass; and a loop brought to IHertz is longer or shorter by up to
// half a byte. Both make a short loop sound flat. A loop shorter than this is repeated in the
// sample until it is this long, which leaves both a fraction of a cent.
constexpr uint32_t SHORTEST_LOOP = 1024;

// Signatures at 1080: four-track files of 31 instruments, and those of other track counts.
bool fourTrackSignature(const FileChars<4>& s) {
  return s == MOD_SIGNATURE_MK || s == MOD_SIGNATURE_FLT4 || s == "4CHN" || s == "M!K!";
}
bool manyTrackSignature(const FileChars<4>& f) {
  const std::string_view s = f.view();
  if (s == "FLT8" || s == "CD81" || s == "CD61" || s == "OCTA" || s == "OKTA" || s == "EXO8") return true;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (digit(s[0]) && s[0] != '4' && s.substr(1) == "CHN") return true;
  return digit(s[0]) && digit(s[1]) && (s.substr(2) == "CH" || s.substr(2) == "CN");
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
  ModImport(std::span<const uint8_t> file, Module& module) : file_(file), in_(file), module_(module) {}

  ImportResult run() {
    if (const char* refusal = foreignFormat()) return result_.refuse(refusal);
    ByteReader probe = in_;
    probe.seek(offsetof(ModHeader31, signature));
    probe.record(signature_);
    if (!fourTrackSignature(signature_) && manyTrackSignature(signature_))
      return result_.refuse("Not a four-track MOD (" + std::string(signature_.view()) + ")! Can't load.");
    return fourTrackSignature(signature_) ? importWith<ModHeader31>() : importWith<ModHeader15>();
  }

 private:
  // Files of other trackers that are sometimes named as MODs.
  const char* foreignFormat() const {
    static constexpr std::string_view XM = "Extended Module: ";
    if (file_.size() >= XM.size() && std::equal(XM.begin(), XM.end(), file_.begin())) return REFUSAL_XM;
    return nullptr;
  }

  // A file that ends inside its header or its patterns has no song: with a signature it was cut
  // short, without one (15 instruments) it is no MOD. Missing sample bytes are what
  // readSampleData reports, a damaged song.
  template <class Header>
  ImportResult importWith() {
    Header header{};
    in_.record(header);
    if (in_.shortRead()) return result_.refuse(ImportCode::CUT_SHORT);
    if (!fourTrackSignature(signature_) && !plausibleModSong(header.song)) return result_.refuse(REFUSAL_NOT_A_MOD);
    patternsAt_ = sizeof(Header);
    instruments_ = int(header.song.instruments.size());
    readHeader(header.song);
    readInstruments(header.song.instruments);
    readOrders(header.song);
    if (file_.size() < samplesAt()) {
      if (!fourTrackSignature(signature_)) return result_.refuse(REFUSAL_NOT_A_MOD);
      return result_.refuse(ImportCode::CUT_SHORT);
    }
    if (modsGraveEightTracks(header.song)) return result_.refuse(REFUSAL_MODS_GRAVE);
    if (packedSamples()) return result_.refuse(REFUSAL_ADPCM);
    readScore();
    chooseRate();
    placeSongOnItsTicks();
    if (!layoutFits()) return result_.refuse(ImportCode::OUT_OF_MEMORY);
    stackSampleBlocks(module_);
    placeImportedSong(module_, song_);
    readSampleData();
    return result_;
  }

  // Where the sample data begin: after the patterns up to the highest any position names.
  std::size_t samplesAt() const { return patternsAt_ + IMPORTED_PATTERN_BYTES * std::size_t(highest_ + 1); }

  // The song plays on its own ticks with ProTracker's effects: RUX pattern p + 1 is MOD
  // pattern p cell for cell (protracker_cells.h), position i + 1 MOD position i. The song
  // starts at speed 6 and 125 bpm; for the DOS program, which plays its rows at the song's
  // tempo, that is tempo 125 at 16/16.
  void placeSongOnItsTicks() {
    for (const ModPattern& pattern : score_.patterns) {
      std::vector<NoteEvent> events;
      events.reserve(pattern.size());
      for (const ModSongCell& c : pattern)
        events.push_back(protrackerEvent({c.period, c.instrument, c.effect, c.parameter},
                                         score_.volumes[std::size_t(c.instrument & 31)]));
      song_.patterns.push_back(std::move(events));
    }
    for (uint8_t position : score_.positions) song_.order.push_back(uint8_t(std::min<int>(position, highest_) + 1));
    SongHeader& header = module_.header;
    header.tempoWhole = MOD_TEMPO;
    header.tempoThousandths = 0;
    header.signatureBottom = 16;
    header.amigaPeriods = SONG_TICKS_PROTRACKER;
    header.firstSpeed = 6;
    header.firstBpm = MOD_TEMPO;
    header.tickFlags = score_.breaksToFirstRow ? TICK_FLAG_BREAKS_TO_FIRST_ROW : 0;
    header.finetunes.fill(0);
    for (int n = 1; n <= instruments_; ++n) header.finetunes[std::size_t(n)] = uint8_t(finetune_[n] & 15);
  }

  void readHeader(const auto& song) {
    SongHeader& header = module_.header;
    header.name = textUpToZero<32>(song.name.view());
    header.signatureTop = 16;
    header.masterVolume = 100;
  }

  void readInstruments(const auto& instruments) {
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      SampleSlot& slot = module_.samples[n];
      slot = SampleSlot{};
      slot.midiFlags = uint8_t(n % 16);
      rate_[n] = AMIGA_C2_WHOLE_RATE;
      if (std::size_t(n) <= instruments.size()) readInstrument(n, instruments[std::size_t(n - 1)], slot);
      if (slot.length != 0) lastSlotWithData_ = n;
    }
  }

  void readInstrument(int n, const ModInstrument& instrument, SampleSlot& slot) {
    slot.name = sampleNameFrom(std::string(instrument.name.view().substr(0, NAME_BYTES_USED)));
    declared_[n] = uint32_t(instrument.lengthWords) * 2;
    finetune_[n] = int8_t(uint8_t(instrument.finetune << 4)) >> 4;
    // The finetune picks the row of ProTracker's period table the notes play at
    // (SongHeader::finetunes): the sample keeps the Amiga's C-2 rate.
    // The instrument's volume is the channel's volume its notes start with: the events carry
    // it, and the sample keeps its own level.
    score_.volumes[std::size_t(n)] = std::min<uint8_t>(instrument.volume, FULL_VOLUME);
    fullVolume_[n] = instrument.volume == FULL_VOLUME;
    slot.volume = 100;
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
    inFile_[n] = slot.length;
    repeatShortLoop(n, slot);
  }

  // The sample grows to hold its short loop's repeats (they take the place of what follows
  // the loop, which the MOD never plays after its loop either), as long as it does not grow
  // past what its rate grows it to.
  void repeatShortLoop(int n, SampleSlot& slot) {
    if (slot.loopStart == NO_LOOP || slot.loopEnd == NO_LOOP || slot.loopEnd > slot.length) return;
    const uint32_t loop = uint32_t(slot.loopEnd - slot.loopStart);
    if (loop == 0 || loop >= SHORTEST_LOOP) return;
    const uint32_t wanted = std::max<uint32_t>(SHORTEST_LOOP, slot.length - slot.loopStart);
    const uint32_t end = slot.loopStart + (wanted + loop - 1) / loop * loop;
    if (end > std::max<uint32_t>(slot.length, uint32_t(MAX_GROWN_LENGTH / HIGHEST_RATE_FACTOR))) return;
    loopInFile_[n] = uint16_t(loop);
    slot.loopEnd = uint16_t(end);
    slot.length = uint16_t(end);
  }

  // The short loop's repeats, over what followed it in the file.
  void writeLoopRepeats(int n, std::span<uint8_t> data) const {
    const std::size_t loop = loopInFile_[n];
    if (loop == 0) return;
    for (std::size_t i = module_.samples[n].loopStart + loop; i < data.size(); ++i) data[i] = data[i - loop];
  }

  void readOrders(const auto& song) {
    // Positions beyond the 128 of the table do not exist.
    const int songLength = std::min<int>(song.songLength, MOD_POSITIONS);
    const std::array<uint8_t, MOD_POSITIONS>& positions = song.positions;
    score_.positions.assign(positions.begin(), positions.begin() + songLength);
    // The file holds the patterns up to the highest that any of the 128 positions names, in
    // the song or not.
    highest_ = std::min<int>(*std::max_element(positions.begin(), positions.end()), HIGHEST_MOD_PATTERN);
  }

  uint64_t sampleBytes() const {
    uint64_t total = 0;
    for (int n = 1; n <= instruments_; ++n) total += declared_[n];
    return total;
  }

  // Mod's Grave writes eight-track songs (converted from the 669 format) as "M.K." files: its
  // restart byte is 0, every sample it holds has finetune 0 and volume 64, and the file is as
  // long as patterns of eight tracks make it.
  bool modsGraveEightTracks(const auto& song) const {
    if (!(signature_ == MOD_SIGNATURE_MK) || song.restart != MODS_GRAVE_RESTART) return false;
    for (int n = 1; n <= instruments_; ++n)
      if (declared_[n] != 0 && (finetune_[n] != 0 || !fullVolume_[n])) return false;
    return file_.size() == samplesAt() + uint64_t(highest_ + 1) * IMPORTED_PATTERN_BYTES + sampleBytes();
  }

  // ModPlug packs samples as ADPCM, marked by "ADPCM" before the first sample's data.
  bool packedSamples() const {
    static constexpr std::string_view ADPCM = "ADPCM";
    const std::size_t at = samplesAt();
    return at + ADPCM.size() <= file_.size() && std::equal(ADPCM.begin(), ADPCM.end(), file_.begin() + long(at));
  }

  void readScore() {
    score_.patterns.resize(std::size_t(highest_ + 1));
    for (int p = 0; p <= highest_; ++p) {
      in_.seek(patternsAt_ + IMPORTED_PATTERN_BYTES * std::size_t(p));
      std::array<uint8_t, IMPORTED_PATTERN_BYTES> bytes{};
      in_.read(bytes);
      for (std::size_t e = 0; e < score_.patterns[std::size_t(p)].size(); ++e) {
        ModSongCell& cell = score_.patterns[std::size_t(p)][e];
        cell = ModSongCell::of(ModEvent::decode(bytes.data() + e * EVENT_BYTES));
        if (cell.instrument > instruments_) cell.instrument = 0;
      }
    }
    score_.breaksToFirstRow = noiseTrackerFile();
  }

  // NoiseTracker's pattern breaks go to the next pattern's first row whatever their
  // parameter. An "M.K." file that uses nothing NoiseTracker lacks (notes beyond its three
  // octaves, effects 7 to 9, extended effects, bpm, a second break in a pattern, empty
  // samples with a volume, samples beyond 64 KB) is taken to be one, as other players take it.
  bool noiseTrackerFile() const {
    if (!(signature_ == MOD_SIGNATURE_MK)) return false;
    for (int n = 1; n <= instruments_; ++n)
      if ((declared_[n] == 0 && score_.volumes[std::size_t(n)] != 0) || declared_[n] > LONGEST_NOISETRACKER_SAMPLE)
        return false;
    for (const ModPattern& pattern : score_.patterns) {
      int breaks = 0;
      for (const ModSongCell& c : pattern) {
        if (c.period != 0 && ruxNoteForPeriod(c.period) == NOTE_NONE) return false;
        if (c.period != 0 && (c.period < AMIGA_TABLE_LOWEST_PERIOD - 3 || c.period > AMIGA_TABLE_HIGHEST_PERIOD + 3))
          return false;
        if ((c.effect > MOD_VIBRATO_VOLUME_SLIDE && c.effect < MOD_VOLUME_SLIDE) ||
            (c.effect == MOD_EXTENDED && c.parameter > 0x01) ||
            (c.effect == MOD_SET_SPEED && c.parameter >= PROTRACKER_FIRST_BPM) ||
            (c.effect == MOD_PATTERN_BREAK && ++breaks > 1))
          return false;
      }
    }
    return true;
  }

  // IHertz: the Amiga's C-2 rate times the largest of 4, 2 and 1 that every sample and
  // all of them together fit, beside the song's patterns.
  void chooseRate() {
    double longest = 1, total = 0;
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      const SampleSlot& slot = module_.samples[n];
      if (slot.length == 0) continue;
      const double atC2 = slot.length * AMIGA_C2_RATE / rate_[n];
      longest = std::max(longest, atC2);
      total += atC2 + 2 * PARAGRAPH_BYTES;
    }
    // Patterns of the song as the MOD stores them, at most: the song as RUX plays it is seldom
    // longer.
    const double patterns = double(highest_ + 1) * IMPORTED_PATTERN_ROWS * 2 + PATTERNS + SPARE_PARAGRAPHS;
    const double room = (double(module_.arena.top() - module_.arena.first()) - patterns) * PARAGRAPH_BYTES;
    // A factor of 4, 2 or 1: the samples come back byte for byte when the song is saved as a
    // MOD (the rate conversion's steps are exact for those).
    const double fits =
        std::min({HIGHEST_RATE_FACTOR, double(MAX_GROWN_LENGTH) / longest, room / std::max(total, 1.0)});
    const double factor = fits >= 4 ? 4 : fits >= 2 ? 2 : 1;
    result_.iHertz = uint16_t(AMIGA_C2_WHOLE_RATE * factor);
  }

  // Every block as large as its sample grows to at IHertz, and the paragraph a growing sample
  // moves down by on its way there.
  bool layoutFits() const {
    uint64_t sampleParagraphs = 1;
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      const SampleSlot& slot = module_.samples[n];
      const bool converted = slot.length != 0 && rate_[n] != result_.iHertz;
      sampleParagraphs += converted ? resampledLength(slot.length, rate_[n], result_.iHertz) / PARAGRAPH_BYTES + 2
                                    : slot.blockParagraphs();
    }
    return rux::layoutFits(module_, rowsOf(song_.patterns), sampleParagraphs);
  }

  // The samples read at their own rate, one below the other, each then brought to IHertz in the
  // room below it that the later ones leave.
  void readSampleData() {
    in_.seek(samplesAt());
    std::array<uint32_t, SAMPLE_SLOTS> reserve{};
    for (int n = SAMPLE_SLOTS - 1; n > 1; --n) reserve[n - 1] = reserve[n] + module_.samples[n].blockParagraphs();
    for (int n = 1; n < SAMPLE_SLOTS; ++n) {
      SampleSlot& slot = module_.samples[n];
      placeBelowPrevious(module_, n, slot.blockParagraphs());
      auto data = module_.arena.span(slot.dataLinear(), slot.length);
      auto fromFile = data.first(inFile_[n]);
      uint32_t missing = uint32_t(fromFile.size() - in_.read(fromFile));
      in_.skip(declared_[n] - inFile_[n]);
      reportMissing(n, missing);
      // Missing bytes read as zero, silence once converted.
      for (uint8_t& b : fromFile) b ^= 0x80;
      writeLoopRepeats(n, data);
      if (slot.length == 0) continue;
      const int32_t room = roomAbovePatterns(module_, slot.segment, reserve[n]);
      result_.samplesCut(convertSlotRate(module_.arena, slot, rate_[n], result_.iHertz, room));
    }
  }

  // Many MODs lack the last 4 bytes of their last sample: no damage worth a word.
  void reportMissing(int n, uint32_t missing) {
    if (missing == 0 || (missing == 4 && n == lastSlotWithData_)) return;
    result_.damaged(sampleDataMissingText(n, missing));
  }

  std::span<const uint8_t> file_;
  ByteReader in_;
  Module& module_;
  ImportResult result_;
  FileChars<4> signature_{};
  std::size_t patternsAt_ = 0;
  int instruments_ = 15;
  int highest_ = 0;
  int lastSlotWithData_ = 0;
  std::array<uint32_t, SAMPLE_SLOTS> declared_{};
  std::array<uint16_t, SAMPLE_SLOTS> inFile_{};      // bytes of the sample the file holds
  std::array<uint16_t, SAMPLE_SLOTS> loopInFile_{};  // a short loop's length, 0 for others
  std::array<uint16_t, SAMPLE_SLOTS> rate_{};
  std::array<int, SAMPLE_SLOTS> finetune_{};
  std::array<bool, SAMPLE_SLOTS> fullVolume_{};
  ModScore score_;
  RuxScore song_;
};

}  // namespace

ImportResult convertMod(std::span<const uint8_t> file, Module& module) { return ModImport(file, module).run(); }

}  // namespace rux
