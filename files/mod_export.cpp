// The MOD written is a ModHeader31 (mod_layout.h) with the signature "M.K.": song name with
// trailing spaces as zero bytes; instruments 1..31 from slots 1..31 (slot 0, when it holds a
// sound, takes the place of an empty one), finetune 0, and as volume the one their notes most
// often start with; the positions before the first end of the order list (RUX pattern p is
// MOD pattern p − 1), restart byte 127, and after the song the highest pattern written, so
// that every pattern is read back. Then the patterns, each RUX effect in the MOD's units (the
// MOD's ticks are made RUX's effect ticks, a fiftieth of a second, by the speed and bpm of
// every row length), and the sample data, signed, at the Amiga's C-2 rate, padded to whole
// words.
#include "files/mod_export.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <mutex>

#include "engine/engine.h"
#include "engine/sample_table.h"
#include "engine/tables.h"
#include "files/mod_periods.h"
#include "files/byte_reader.h"
#include "files/mod_layout.h"
#include "files/mod_song.h"
#include "files/protracker_cells.h"
#include "files/save_dialog.h"
#include "files/sample_rate.h"

namespace rux {

namespace {

constexpr int MOD_INSTRUMENTS = 31;
constexpr uint32_t MOD_ROWS = 64;
constexpr uint32_t MAX_MOD_SAMPLE_BYTES = 0xFFFF * 2;
constexpr uint8_t RESTART_BYTE = 127;

// The Amiga's C-2 rate (finetune 0), at which a MOD's samples are written.
constexpr uint16_t MOD_SAMPLE_RATE = AMIGA_C2_WHOLE_RATE;
constexpr double EFFECT_TICK_SECONDS = 1.0 / EFFECT_TICKS_PER_SECOND;

enum Loss : int {
  LOST_NOTES,
  LOST_EFFECTS,
  LOST_VOLUMES,
  CUT_PATTERNS,
  CUT_SONG,
  LOST_SAMPLE_0,
  CONVERTED_SAMPLES,
  CUT_SAMPLES,
  LOST_TEMPO,
  LOSSES
};
constexpr const char* LOSS_TEXTS[LOSSES] = {
    "Notes outside the MOD's range are left out.",
    "Effects a MOD cannot hold are left out.",
    "Event volumes a MOD cannot hold are left out.",
    "Patterns longer than 64 rows are cut.",
    "Song cut to 128 positions.",
    "Sample 00 is not saved: no MOD instrument is free for it.",
    "Samples converted from IHertz to 8287 Hz.",
    "Samples longer than a MOD holds are cut.",
    "A tempo change a MOD row has no room for is left out.",
};

// The MOD's speed and bpm for a row length: ticks as near a fiftieth of a second as the bpm's
// range allows, so that RUX's effects, counted in effect ticks, count the same MOD ticks.
struct ModPace {
  uint8_t speed = 6;
  uint8_t bpm = MOD_TEMPO;
  bool operator==(const ModPace&) const = default;
  static ModPace of(double seconds) {
    ModPace pace;
    int speed = int(std::clamp<long>(std::lround(seconds / EFFECT_TICK_SECONDS), 1, PROTRACKER_FIRST_BPM - 1));
    for (;;) {
      const long bpm = std::lround(2.5 * speed / seconds);
      if (bpm <= 255 || speed == 1) {
        pace.speed = uint8_t(speed);
        pace.bpm = uint8_t(std::clamp<long>(bpm, PROTRACKER_FIRST_BPM, 255));
        return pace;
      }
      --speed;
    }
  }
};

class ModWriter {
 public:
  ModWriter(const Module& module, uint16_t iHertz) : module_(module), iHertz_(iHertz) {}

  ModExport run() {
    findSongAndPatterns();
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

  // Slot 0 has no instrument of its own in a MOD: when it holds a sound it takes the first
  // empty one. Every instrument's volume is the one its notes most often start with.
  void prepareSamples() {
    for (int n = 0; n < SAMPLE_SLOTS; ++n) instrumentOf_[n] = uint8_t(n);
    if (module_.samples[0].length > 0) {
      instrumentOf_[0] = 0;
      for (int n = 1; n <= MOD_INSTRUMENTS && instrumentOf_[0] == 0; ++n)
        if (module_.samples[n].length == 0 && !usedInSong(n)) instrumentOf_[0] = uint8_t(n);
      if (instrumentOf_[0] == 0) losses_[LOST_SAMPLE_0] = true;
    }
    for (int n = 1; n <= MOD_INSTRUMENTS; ++n) slotOf_[n] = uint8_t(n);
    if (instrumentOf_[0] != 0) slotOf_[instrumentOf_[0]] = 0;
    for (int n = 1; n <= MOD_INSTRUMENTS; ++n) samples_[n - 1] = sampleAtModRate(module_.samples[slotOf_[n]]);
    findVolumes();
  }

  bool usedInSong(int slot) const {
    for (int p = 1; p <= patternCount_; ++p)
      for (uint32_t r = 0; r < module_.patterns[p].rows; ++r)
        for (int t = 0; t < int(TRACKS); ++t) {
          const NoteEvent e = module_.event(p, r, t);
          if (e.sample() == slot && e.note() != NOTE_NONE && e.note() != NOTE_OFF) return true;
        }
    return false;
  }

  void findVolumes() {
    std::array<std::array<int, NORMAL_VOLUME + 1>, SAMPLE_SLOTS> count{};
    for (int p = 1; p <= patternCount_; ++p)
      for (uint32_t r = 0; r < module_.patterns[p].rows; ++r)
        for (int t = 0; t < int(TRACKS); ++t) {
          const NoteEvent e = module_.event(p, r, t);
          // A song on its own ticks holds its instruments' volumes where it names them.
          const bool counts =
              onItsTicks() ? e.sample() != 0 : e.note() != NOTE_NONE && e.note() != NOTE_OFF && e.note() != NOTE_END;
          if (counts) ++count[e.sample()][std::min<uint8_t>(e.volume(), NORMAL_VOLUME)];
        }
    for (int n = 0; n < SAMPLE_SLOTS; ++n) {
      int best = NORMAL_VOLUME;
      for (int v = 0; v <= NORMAL_VOLUME; ++v)
        if (count[n][v] > count[n][best]) best = v;
      defaultVolume_[n] = uint8_t(best);
    }
  }

  ModSample sampleAtModRate(const SampleSlot& slot) {
    ModSample sample;
    auto stored = module_.arena.span(slot.dataLinear(), slot.length);
    sample.data.assign(stored.begin(), stored.end());
    uint32_t loopStart = slot.loopStart;
    uint32_t loopEnd = slot.loopEnd == NO_LOOP ? slot.length : slot.loopEnd;
    if (iHertz_ != MOD_SAMPLE_RATE && !sample.data.empty()) {
      // A whole multiple of the Amiga's rate, as MOD imports choose, comes back byte for byte.
      if (iHertz_ % MOD_SAMPLE_RATE != 0) losses_[CONVERTED_SAMPLES] = true;
      resample(sample.data);
      loopStart = scaledLoopPoint(uint16_t(std::min<uint32_t>(loopStart, 0xFFFE)), iHertz_, MOD_SAMPLE_RATE);
      loopEnd =
          std::min<uint32_t>(scaledLoopPoint(uint16_t(std::min<uint32_t>(loopEnd, 0xFFFE)), iHertz_, MOD_SAMPLE_RATE),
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
    uint32_t grown = resampledLength(uint32_t(data.size()), iHertz_, MOD_SAMPLE_RATE);
    if (!scratch_) scratch_ = std::make_unique<MemoryArena>();
    uint32_t start = scratch_->beginLinear();
    auto room = scratch_->span(start, std::max<uint32_t>(grown, uint32_t(data.size())));
    std::copy(data.begin(), data.end(), room.begin());
    uint32_t length = resampleInPlace(*scratch_, start, uint32_t(data.size()), iHertz_, MOD_SAMPLE_RATE);
    data.assign(room.begin(), room.begin() + length);
  }

  void writeHeader() {
    ModHeader31 header{};
    ModSong<31>& song = header.song;
    song.name = FileChars<20>::zeroPadded(module_.header.name.str());
    for (int n = 1; n <= MOD_INSTRUMENTS; ++n) {
      const ModSample& sample = samples_[n - 1];
      song.instruments[n - 1] =
          ModInstrument{.name = FileChars<22>::zeroPadded(module_.samples[slotOf_[n]].name.str()),
                        .lengthWords = uint16_t(sample.data.size() / 2),
                        .finetune = onItsTicks() ? module_.header.finetunes[slotOf_[n]] : uint8_t(0),
                        .volume = defaultVolume_[slotOf_[n]],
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
    for (uint32_t r = 0; onItsTicks() && r < rows; ++r)
      for (uint32_t t = 0; t < TRACKS; ++t) cells[r * TRACKS + t] = cellOnItsTicks(module_.event(p, r, int(t)));
    for (uint32_t r = 0; !onItsTicks() && r < rows; ++r) {
      std::array<NoteEvent, TRACKS> events;
      for (uint32_t t = 0; t < TRACKS; ++t) events[t] = module_.event(p, r, int(t));
      for (uint32_t t = 0; t < TRACKS; ++t)
        if (events[t].effect() == EFFECT_A) rowSeconds_ = secondsOfA(events[t].parameter());
      const ModPace pace = ModPace::of(rowSeconds_);
      for (uint32_t t = 0; t < TRACKS; ++t) cells[r * TRACKS + t] = cellFor(events[t], t, pace);
      writePace(&cells[r * TRACKS], pace);
    }
    if (rows < MOD_ROWS) endPatternEarly(cells, rows);
    for (const ModEvent& c : cells) out_.bytes(c.encoded());
  }

  // A song on its own ticks holds ProTracker's commands: each cell as it is (protracker_cells.h),
  // its sample number that of the MOD's instrument.
  bool onItsTicks() const { return module_.header.amigaPeriods == SONG_TICKS_PROTRACKER; }
  ModEvent cellOnItsTicks(const NoteEvent& e) {
    ModEvent cell = modCellOf(e);
    if (e.note() != NOTE_NONE && e.note() != NOTE_END && cell.period == 0) losses_[LOST_NOTES] = true;
    cell.instrument = e.sample() != 0 ? instrumentOf_[e.sample()] : 0;
    // A song whose breaks go to the first row says so in its breaks.
    if (cell.effect == MOD_PATTERN_BREAK && (module_.header.tickFlags & TICK_FLAG_BREAKS_TO_FIRST_ROW))
      cell.parameter = 0;
    return cell;
  }

  // RUX's row lengths in seconds: the song's tempo, and A's entries of the tempo table.
  double songRowSeconds() const {
    const SongHeader& h = module_.header;
    return 240.0 /
           (std::max(h.tempoWhole + h.tempoThousandths / 1000.0, 1.0) * std::max<uint16_t>(h.signatureBottom, 1));
  }
  double secondsOfA(uint8_t p) const {
    return p == 0 ? songRowSeconds() : p / (48.0 * std::max<uint16_t>(module_.header.signatureBottom, 1));
  }

  // The speed and bpm where they change (both on the song's first row): each F on a track
  // whose cell has no effect, the last such track first, or else in place of a set-volume.
  void writePace(ModEvent* row, const ModPace& pace) {
    const bool first = !paceWritten_;
    paceWritten_ = true;
    // A set-volume gives way to the tempo, which the whole song's timing needs.
    auto place = [&](uint8_t parameter) {
      for (bool volumeGivesWay : {false, true})
        for (uint32_t t = TRACKS; t-- > 0;)
          if (row[t].effectFree() || (volumeGivesWay && row[t].effect == MOD_SET_VOLUME)) {
            if (!row[t].effectFree()) losses_[LOST_VOLUMES] = true;
            row[t].effect = MOD_SET_SPEED;
            row[t].parameter = parameter;
            return true;
          }
      losses_[LOST_TEMPO] = true;
      return false;
    };
    if ((first || pace.speed != pace_.speed) && place(pace.speed)) pace_.speed = pace.speed;
    if ((first || pace.bpm != pace_.bpm) && place(pace.bpm)) pace_.bpm = pace.bpm;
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

  ModEvent cellFor(const NoteEvent& e, uint32_t track, const ModPace& pace) {
    ModEvent cell;
    Track& ch = tracks_[track];
    bool noteOff = e.note() == NOTE_OFF;
    bool note = e.note() != NOTE_NONE && e.note() != NOTE_END && !noteOff;
    if (note) {
      cell.period = modPeriodForNote(e.note());
      if (cell.period == 0) losses_[LOST_NOTES] = true;
    }
    // The import gives every event its track's last sample: a number is written where the
    // MOD needs one, with a note or where the sample changes.
    const uint8_t instrument = instrumentOf_[e.sample()];
    if ((e.sample() != 0 || instrument != 0) && (cell.period != 0 || instrument != ch.lastInstrument)) {
      cell.instrument = instrument;
      ch.lastInstrument = instrument;
      ch.volume = defaultVolume_[e.sample()];
    }
    if (cell.period != 0) {
      ch.period = cell.period;
      ch.running = {};
      ch.runningEffect = 0;
    }
    convertEffect(e, cell, ch, pace);
    uint8_t volume = noteOff ? 0 : std::min<uint8_t>(e.volume(), NORMAL_VOLUME);
    if (e.volume() > NORMAL_VOLUME) losses_[LOST_VOLUMES] = true;
    if (volume != ch.volume) {
      if (cell.effectFree()) {
        cell.effect = MOD_SET_VOLUME;
        cell.parameter = volume;
        ch.volume = volume;
      } else {
        losses_[noteOff ? LOST_NOTES : LOST_VOLUMES] = true;
      }
    }
    return cell;
  }

  // What a track holds as the MOD plays it.
  struct Track {
    uint8_t lastInstrument = 1;
    uint8_t volume = NORMAL_VOLUME;
    uint16_t period = AMIGA_PERIOD_C4;
    // The effect RUX keeps running on rows without one, which the MOD needs on every row.
    ModEvent running{};
    uint8_t runningEffect = 0;
  };

  // Periods a tick for RUX's portamento speed k at the track's pitch (a song that moves the
  // Amiga's periods moves k quarter periods a tick).
  uint8_t periodsPerTick(int k, uint16_t period) const {
    const double periods = module_.header.amigaPeriods ? k * double(AMIGA_PORTA_PARTS) / AMIGA_PERIOD_PARTS
                                                       : k * RUX_PORTA_UNIT * double(period) * period / AMIGA_PERIOD_C4;
    return uint8_t(std::clamp<long>(std::lround(periods), k ? 1 : 0, 255));
  }
  // RUX's fine portamento y in periods.
  uint8_t finePeriods(uint8_t y, uint16_t period) const {
    if (module_.header.amigaPeriods) return y;
    return std::min<uint8_t>(
        uint8_t(std::clamp<long>(std::lround(y * RUX_PORTA_UNIT * double(period) * period / AMIGA_PERIOD_C4), y ? 1 : 0,
                                 255)),
        15);
  }
  // Effect ticks in MOD ticks at the row's pace.
  static uint8_t modTicks(int ticks, const ModPace& pace) {
    return uint8_t(std::clamp<long>(std::lround(ticks * pace.bpm / MOD_BPM_OF_EFFECT_TICK), ticks ? 1 : 0, 15));
  }

  void convertEffect(const NoteEvent& e, ModEvent& cell, Track& ch, const ModPace& pace) {
    uint8_t p = e.parameter();
    const uint8_t x = p >> 4, y = p & 15;
    auto set = [&](uint8_t effect, uint8_t parameter) {
      cell.effect = effect;
      cell.parameter = parameter;
    };
    auto keep = [&](uint8_t effect, uint8_t parameter) {
      set(effect, parameter);
      ch.running = cell;
      ch.runningEffect = e.effect();
    };
    const bool noteNone = e.note() == NOTE_NONE;
    switch (e.effect()) {
      case EFFECT_NONE:
        // RUX's portamento, vibrato and volume slide run on over rows without an effect.
        if (noteNone && ch.runningEffect)
          set(ch.running.effect, ch.running.effect == MOD_TONE_PORTA ? 0 : ch.running.parameter);
        break;
      case EFFECT_A:
        break;  // the row's speed and bpm, writePace
      // RUX's B counts order positions from 1, a MOD's jump positions from 0; B 00 acts as C.
      case EFFECT_B: p != 0 ? set(MOD_POSITION_JUMP, uint8_t(p - 1)) : set(MOD_PATTERN_BREAK, 0); break;
      case EFFECT_C: set(MOD_PATTERN_BREAK, 0); break;
      case EFFECT_D:
        ch.running = {}, ch.runningEffect = 0;
        // Slides of one step every tick; slower ones the MOD cannot hold.
        if (x == 1)
          keep(MOD_VOLUME_SLIDE, 0x10);
        else if (x == 0 && y == 1)
          keep(MOD_VOLUME_SLIDE, 0x01);
        else if (p != 0)
          losses_[LOST_EFFECTS] = true;
        break;
      case EFFECT_E:
      case EFFECT_F:
        ch.running = {}, ch.runningEffect = 0;
        if (p != 0)
          keep(e.effect() == EFFECT_E ? MOD_PORTA_DOWN : MOD_PORTA_UP,
               periodsPerTick(module_.header.amigaPeriods ? p : std::min<int>(p, 31), ch.period));
        break;
      case EFFECT_G: keep(MOD_TONE_PORTA, periodsPerTick(std::min<int>(std::max<int>(p, 1), 31), ch.period)); break;
      case EFFECT_H:
        ch.running = {}, ch.runningEffect = 0;
        if (p != 0)
          keep(MOD_VIBRATO, uint8_t(std::min<int>(x * (pace.speed) / std::max(pace.speed - 1, 1), 15) << 4 |
                                    vibratoDepth(y, x, ch.period)));
        break;
      case EFFECT_I:
        set(MOD_SAMPLE_OFFSET, uint8_t(std::min<long>(std::lround(p * double(MOD_SAMPLE_RATE) / iHertz_), 255)));
        break;
      case EFFECT_J:
        if (ch.runningEffect == EFFECT_G)
          set(MOD_TONE_PORTA, 0);
        else
          set(ch.running.effect, ch.running.parameter);
        break;
      case EFFECT_K: set(MOD_VIBRATO, 0); break;
      case EFFECT_L: set(MOD_ARPEGGIO, p); break;
      case EFFECT_M:
        set(MOD_TREMOLO, uint8_t(std::min<int>(x * pace.speed / std::max(pace.speed - 1, 1), 15) << 4 | y));
        break;
      case EFFECT_N: extended(x, y, cell, ch, pace); break;
      default: losses_[LOST_EFFECTS] = true; break;
    }
  }

  void extended(uint8_t x, uint8_t y, ModEvent& cell, Track& ch, const ModPace& pace) {
    auto set = [&](uint8_t command, uint8_t value) {
      cell.effect = MOD_EXTENDED;
      cell.parameter = uint8_t(command << 4 | (value & 15));
    };
    switch (x) {
      case EXTENDED_FINE_PORTA_UP:
      case EXTENDED_FINE_PORTA_DOWN: set(x, finePeriods(y, ch.period)); break;
      case EXTENDED_RETRIGGER:
      case EXTENDED_NOTE_CUT:
      case EXTENDED_NOTE_DELAY: set(x, modTicks(y, pace)); break;
      default: set(x, y); break;
    }
  }

  // RUX's vibrato depth y at speed s climbs over half its cycle by y × 2 × sin(π p / 32) over
  // the positions it passes, in 1/256 of IHertz / PHertz; the MOD's swings the period by
  // depth × 255 / 128 either way.
  uint8_t vibratoDepth(uint8_t y, uint8_t s, uint16_t period) const {
    if (s == 0) return 0;
    if (module_.header.amigaPeriods) return y;  // the MOD's own depth
    double sum = 0;
    for (int position = s; position < 32; position += s) sum += std::sin(3.14159265358979 * position / 32);
    const double swing = y * 2.0 * sum / 256.0 / (double(AMIGA_PERIOD_C4) / period);  // peak to peak, of the pitch
    return uint8_t(std::clamp<long>(std::lround(swing * period / (4.0 * 255 / 256)), 1, 15));
  }

  const Module& module_;
  uint16_t iHertz_;
  ByteWriter out_;
  int songLength_ = 0;
  int patternCount_ = 0;
  std::array<ModSample, MOD_INSTRUMENTS> samples_;
  std::array<Track, TRACKS> tracks_{};
  std::array<uint8_t, SAMPLE_SLOTS> instrumentOf_{};  // by slot
  std::array<uint8_t, SAMPLE_SLOTS> slotOf_{};        // by MOD instrument
  std::array<uint8_t, SAMPLE_SLOTS> defaultVolume_{};
  double rowSeconds_ = songRowSeconds();
  ModPace pace_;
  bool paceWritten_ = false;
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
