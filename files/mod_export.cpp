// The MOD written is a ModHeader31 (mod_layout.h) with the signature "M.K.": song name with
// trailing spaces as zero bytes; instruments 1..31 from slots 1..31 with finetune 0 and volume
// 64; the positions before the first end of the order list (RUX pattern p is MOD pattern
// p − 1), restart byte 127, and after the song the highest pattern written, so that every
// pattern is read back. Then the patterns, and the sample data, signed, at 8448 Hz, padded to
// whole words.
#include "files/mod_export.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "engine/sample_table.h"
#include "engine/tables.h"
#include "files/amiga_periods.h"
#include "files/byte_reader.h"
#include "files/mod_layout.h"
#include "files/save_dialog.h"
#include "files/sample_rate.h"

namespace rux {

namespace {

constexpr int MOD_INSTRUMENTS = 31;
constexpr uint32_t MOD_ROWS = 64;
constexpr uint32_t MAX_MOD_SAMPLE_BYTES = 0xFFFF * 2;
constexpr uint8_t RESTART_BYTE = 127;
constexpr uint8_t MOD_FULL_VOLUME = 64;

enum Loss : int {
  LOST_NOTES, LOST_EFFECTS, LOST_VOLUMES, CUT_PATTERNS, CUT_SONG, LOST_SAMPLE_0, CONVERTED_SAMPLES, CUT_SAMPLES,
  LOST_TEMPO, LOSSES
};
constexpr const char* LOSS_TEXTS[LOSSES] = {
    "Notes outside the MOD's range are left out.",
    "Effects a MOD cannot hold are left out.",
    "Event volumes a MOD cannot hold are left out.",
    "Patterns longer than 64 rows are cut.",
    "Song cut to 128 positions.",
    "Sample 00 is not saved: a MOD has no instrument 0.",
    "Samples converted from IHertz to 8448 Hz.",
    "Samples longer than a MOD holds are cut.",
    "The song's tempo is not saved: the MOD plays at tempo 125.",
};

class ModWriter {
 public:
  ModWriter(const Module& module, uint16_t iHertz) : module_(module), iHertz_(iHertz) {}

  ModExport run() {
    findSongAndPatterns();
    planTempo();
    prepareSamples();
    writeHeader();
    for (int p = 0; p < patternCount_; ++p) writePattern(p + 1);
    for (const auto& sample : samples_) out_.bytes(sample.data);
    ModExport result{std::move(out_.data()), {}};
    for (int loss = 0; loss < LOSSES; ++loss)
      if (losses_[loss]) result.messages.push_back(LOSS_TEXTS[loss]);
    return result;
  }

 private:
  struct ModSample {
    std::vector<uint8_t> data;  // signed, whole words
    uint16_t loopStartWords = 0;
    uint16_t loopWords = 1;
  };

  void findSongAndPatterns() {
    while (songLength_ < ORDER_POSITIONS && module_.orderList[songLength_ + 1] != 0) ++songLength_;
    if (songLength_ > int(MOD_POSITIONS)) {
      songLength_ = int(MOD_POSITIONS);
      losses_[CUT_SONG] = true;
    }
    for (int i = 1; i <= songLength_; ++i) patternCount_ = std::max<int>(patternCount_, module_.orderList[i]);
    for (int p = 1; p < PATTERNS; ++p)
      if (module_.patterns[p].rows > 0) patternCount_ = std::max(patternCount_, p);
    patternCount_ = std::max(patternCount_, 1);
  }

  // A MOD starts at 125 bpm and speed 6, whose row lasts 15 / 125 s as RUX's rows at tempo
  // 125 with 16 rows a bar do. Another tempo goes into an F (bpm) on the first row the song
  // plays, when no effect A comes before it there and a track has its effect column free.
  // The import reads the patterns in the order they are written, so the A parameters that
  // follow are chosen for that bpm from there on.
  void planTempo() {
    const SongHeader& h = module_.header;
    int64_t bpm = nearest((h.tempoWhole + h.tempoThousandths / 1000.0) * h.signatureBottom / 16);
    if (bpm == MOD_TEMPO) return;
    int first = module_.orderList[1];
    bool placeable = bpm >= MOD_FIRST_BPM && bpm <= 255 && first != 0 && module_.patterns[first].rows > 0;
    for (int t = 0; placeable && t < int(TRACKS); ++t) {
      NoteEvent e = module_.event(first, 0, t);
      if (e.effect() == EFFECT_A) break;
      if (e.effect() == EFFECT_NONE && e.volume() == NORMAL_VOLUME && e.note() != NOTE_OFF) {
        tempoPattern_ = first;
        tempoTrack_ = t;
        tempoBpm_ = uint8_t(bpm);
        return;
      }
    }
    losses_[LOST_TEMPO] = true;
  }

  void prepareSamples() {
    if (module_.samples[0].length > 0) losses_[LOST_SAMPLE_0] = true;
    for (int n = 1; n <= MOD_INSTRUMENTS; ++n) samples_[n - 1] = sampleAtModRate(module_.samples[n]);
  }

  ModSample sampleAtModRate(const SampleSlot& slot) {
    ModSample sample;
    auto stored = module_.arena.span(slot.dataLinear(), slot.length);
    sample.data.assign(stored.begin(), stored.end());
    uint32_t loopStart = slot.loopStart;
    uint32_t loopEnd = slot.loopEnd == NO_LOOP ? slot.length : slot.loopEnd;
    if (iHertz_ != MOD_IHERTZ && !sample.data.empty()) {
      losses_[CONVERTED_SAMPLES] = true;
      resample(sample.data);
      loopStart = scaledLoopPoint(uint16_t(std::min<uint32_t>(loopStart, 0xFFFE)), iHertz_, MOD_IHERTZ);
      loopEnd = std::min<uint32_t>(scaledLoopPoint(uint16_t(std::min<uint32_t>(loopEnd, 0xFFFE)), iHertz_, MOD_IHERTZ),
                                   uint32_t(sample.data.size()));
    }
    if (sample.data.size() > MAX_MOD_SAMPLE_BYTES) {
      sample.data.resize(MAX_MOD_SAMPLE_BYTES);
      losses_[CUT_SAMPLES] = true;
    }
    for (uint8_t& b : sample.data) b ^= 0x80;
    if (sample.data.size() % 2) sample.data.push_back(0);
    if (slot.hasLoop() && loopEnd >= loopStart) {
      sample.loopStartWords = uint16_t(loopStart / 2);
      sample.loopWords = uint16_t(std::min<uint32_t>((loopEnd - loopStart) / 2, 0xFFFF));
    }
    return sample;
  }

  // From IHertz to the MOD's rate, through the same conversion the loaders use.
  void resample(std::vector<uint8_t>& data) {
    uint32_t grown = resampledLength(uint32_t(data.size()), iHertz_, MOD_IHERTZ);
    if (!scratch_) scratch_ = std::make_unique<MemoryArena>();
    uint32_t start = scratch_->beginLinear();
    auto room = scratch_->span(start, std::max<uint32_t>(grown, uint32_t(data.size())));
    std::copy(data.begin(), data.end(), room.begin());
    uint32_t length = resampleInPlace(*scratch_, start, uint32_t(data.size()), iHertz_, MOD_IHERTZ);
    data.assign(room.begin(), room.begin() + length);
  }

  void writeHeader() {
    ModHeader31 header{};
    ModSong<31>& song = header.song;
    song.name = FileChars<20>::zeroPadded(module_.header.name.str());
    for (int n = 1; n <= MOD_INSTRUMENTS; ++n) {
      const ModSample& sample = samples_[n - 1];
      song.instruments[n - 1] = ModInstrument{.name = FileChars<22>::zeroPadded(module_.samples[n].name.str()),
                                              .lengthWords = uint16_t(sample.data.size() / 2),
                                              .finetune = 0,
                                              .volume = MOD_FULL_VOLUME,
                                              .loopStartWords = sample.loopStartWords,
                                              .loopWords = sample.loopWords};
    }
    song.songLength = uint8_t(songLength_);
    song.restart = RESTART_BYTE;
    for (int i = 0; i < int(MOD_POSITIONS); ++i) {
      uint8_t pattern = i < songLength_ ? uint8_t(module_.orderList[i + 1] - 1) : 0;
      if (i == songLength_) pattern = uint8_t(patternCount_ - 1);
      song.positions[std::size_t(i)] = pattern;
    }
    header.signature = FileChars<4>::zeroPadded(MOD_SIGNATURE_MK);
    out_.record(header);
  }

  void writePattern(int p) {
    const PatternSlot& pattern = module_.patterns[p];
    if (pattern.rows > MOD_ROWS) losses_[CUT_PATTERNS] = true;
    uint32_t rows = std::min<uint32_t>(pattern.rows, MOD_ROWS);
    std::array<ModEvent, MOD_ROWS * TRACKS> cells{};
    bool tempoHere = p == tempoPattern_;
    if (tempoHere) timing_.bpm = tempoBpm_;
    for (uint32_t r = 0; r < rows; ++r)
      for (uint32_t t = 0; t < TRACKS; ++t) cells[r * TRACKS + t] = cellFor(module_.event(p, r, int(t)), t);
    if (tempoHere) {
      cells[tempoTrack_].effect = MOD_SET_SPEED;
      cells[tempoTrack_].parameter = tempoBpm_;
    }
    if (rows < MOD_ROWS) endPatternEarly(cells, rows);
    for (const ModEvent& c : cells) out_.bytes(c.encoded());
  }

  // A pattern of fewer than 64 rows ends with a pattern break on its last row.
  void endPatternEarly(std::array<ModEvent, MOD_ROWS * TRACKS>& cells, uint32_t rows) {
    uint32_t last = rows > 0 ? rows - 1 : 0;
    ModEvent* free = nullptr;
    for (uint32_t t = TRACKS; t-- > 0;)
      if (cells[last * TRACKS + t].effectFree()) free = &cells[last * TRACKS + t];
    if (!free) {
      free = &cells[last * TRACKS + TRACKS - 1];
      losses_[LOST_EFFECTS] = true;
    }
    free->effect = MOD_PATTERN_BREAK;
    free->parameter = 0;
  }

  ModEvent cellFor(const NoteEvent& e, uint32_t track) {
    ModEvent cell;
    bool noteOff = e.note() == NOTE_OFF;
    if (e.note() != NOTE_NONE && e.note() != NOTE_END && !noteOff) {
      cell.period = periodForNote(e.note());
      if (cell.period == 0) losses_[LOST_NOTES] = true;
    }
    // The import gives every event its track's last sample: a number is written where the
    // MOD needs one, with a note or where the sample changes.
    if (e.sample() != 0 && (cell.period != 0 || e.sample() != lastSample_[track])) {
      cell.instrument = e.sample();
      lastSample_[track] = e.sample();
    }
    convertEffect(e, cell);
    uint8_t volume = noteOff ? 0 : e.volume();
    if (volume != NORMAL_VOLUME) {
      if (cell.effectFree()) {
        cell.effect = MOD_SET_VOLUME;
        cell.parameter = volume <= 1 ? 0 : std::min<uint8_t>(volume, NORMAL_VOLUME);
        if (volume > NORMAL_VOLUME) losses_[LOST_VOLUMES] = true;
      } else {
        losses_[noteOff ? LOST_NOTES : LOST_VOLUMES] = true;
      }
    }
    return cell;
  }

  void convertEffect(const NoteEvent& e, ModEvent& cell) {
    uint8_t p = e.parameter();
    auto set = [&](uint8_t effect, uint8_t parameter) {
      cell.effect = effect;
      cell.parameter = parameter;
    };
    switch (e.effect()) {
      case EFFECT_NONE: break;
      case EFFECT_A:
        // The F that the import, reading in the same order, turns back into A P.
        if (uint8_t f = p != 0 ? timing_.parameterFor(p) : 0) {
          set(MOD_SET_SPEED, f);
          timing_.apply(f);
        } else {
          losses_[LOST_EFFECTS] = true;
        }
        break;
      // RUX's B counts order positions from 1, a MOD's jump positions from 0; B 00 acts as C.
      case EFFECT_B: p != 0 ? set(MOD_POSITION_JUMP, uint8_t(p - 1)) : set(MOD_PATTERN_BREAK, 0); break;
      case EFFECT_C: set(MOD_PATTERN_BREAK, p); break;
      case EFFECT_D: set(MOD_VOLUME_SLIDE, p); break;
      case EFFECT_E: set(MOD_PORTA_DOWN, p); break;
      case EFFECT_F: set(MOD_PORTA_UP, p); break;
      case EFFECT_G: set(MOD_TONE_PORTA, p); break;
      case EFFECT_H: set(MOD_VIBRATO, p); break;
      case EFFECT_I: set(MOD_SAMPLE_OFFSET, p); break;
      case EFFECT_J: set(MOD_PORTA_VOLUME_SLIDE, p); break;
      case EFFECT_K: set(MOD_VIBRATO_VOLUME_SLIDE, p); break;
      case EFFECT_L: set(MOD_ARPEGGIO, p); break;
      case EFFECT_M: set(MOD_TREMOLO, p); break;
      case EFFECT_N: set(MOD_EXTENDED, p); break;
      default: losses_[LOST_EFFECTS] = true; break;
    }
  }

  const Module& module_;
  uint16_t iHertz_;
  ByteWriter out_;
  int songLength_ = 0;
  int patternCount_ = 0;
  std::array<ModSample, MOD_INSTRUMENTS> samples_;
  std::array<uint8_t, TRACKS> lastSample_{1, 1, 1, 1};
  ModTiming timing_;
  int tempoPattern_ = 0;  // none
  int tempoTrack_ = 0;
  uint8_t tempoBpm_ = MOD_TEMPO;
  std::array<bool, LOSSES> losses_{};
  std::unique_ptr<MemoryArena> scratch_;
};

}  // namespace

ModExport encodeMod(const Module& module, uint16_t iHertz) { return ModWriter(module, iHertz).run(); }

void saveModFile(Module& module, Engine& engine, const ConfigBlock& config, UserDialog& dialog) {
  ModExport mod;
  bool written = saveAskedFile(dialog, DIR_MOD, [&] {
    {
      std::lock_guard lock(engine.mutex());
      rescaleSamples(module, engine.volumes);
    }
    mod = encodeMod(module, config.iHertz());
    return mod.bytes;
  });
  if (!written) return;
  for (const std::string& message : mod.messages) dialog.messageAndWait(message);
}

}  // namespace rux
