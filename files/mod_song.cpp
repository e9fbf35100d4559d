#include "files/mod_song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "files/mod_periods.h"

namespace rux {

namespace {

constexpr double EFFECT_TICK_SECONDS = 1.0 / EFFECT_TICKS_PER_SECOND;
// An imported song moves the Amiga's periods (SongHeader::amigaPeriods): the periods RUX's
// portamento speed 1 moves an effect tick.
constexpr double AMIGA_PORTA_UNIT = double(AMIGA_PORTA_PARTS) / AMIGA_PERIOD_PARTS;
constexpr int MAX_PORTA_SPEED = 255;
constexpr int MAX_FINE_STEP = 15;
constexpr int MAX_RUX_PATTERNS = 255;
constexpr int MAX_RUX_ROWS = MOD_PATTERN_ROWS;
// RUX's effect A P plays a row in P / (48 × signatureBottom) seconds.
constexpr double A_UNITS_PER_SECOND_AT_1 = 48.0;
constexpr int LARGEST_SIGNATURE_BOTTOM = 16;

uint8_t clampNibble(long v) { return uint8_t(std::clamp<long>(v, 1, 15)); }

// The period RUX plays one of its notes at in an imported song.
double periodOfNote(uint8_t note) { return double(amigaPeriodOfNote(note)) / AMIGA_PERIOD_PARTS; }

struct Channel {
  uint16_t period = 0;  // the period the channel plays
  uint8_t sample = 0;
  int volume = 64;
  uint16_t portaTarget = 0;
  uint8_t portaSpeed = 0;  // memory of 3xx
  uint8_t vibratoSpeed = 0, vibratoDepth = 0;
  uint8_t tremoloSpeed = 0, tremoloDepth = 0;
  int loopRow = 0, loopCount = 0;
  // What runs in RUX on this track and must be stopped where the MOD stops it, and the period
  // RUX plays, which its portamentos move by whole steps of theirs.
  bool ruxPortamento = false;
  double ruxPeriod = 0;
  bool slid = false;       // a portamento moved the pitch since the last note
  bool ruxSlide = false;   // RUX's volume slide (D) runs
  uint8_t ruxVibrato = 0;  // the H parameter running, 0 none
  uint8_t lastSample = 1;  // the sample number RUX's cells carry
};

// One row as the MOD plays it, in RUX's events, with its length in seconds.
struct PlayedRow {
  std::array<NoteEvent, MOD_CHANNELS> events;
  double seconds = 0;
  int tempoTrack = -1;  // the track whose effect column gets an A, -1 none
};

// The timing of the row being translated.
struct RowTiming {
  int speed = 6;
  int bpm = 125;
  int delay = 0;  // pattern delay: the row lasts 1 + delay times as long
  // The row's length without its pattern delay (RUX's NE repeats the row as the MOD does).
  double seconds() const { return speed * 2.5 / bpm; }
  // MOD ticks of the row on which slides move: all but the first of each of its repeats.
  int slideTicks() const { return (speed - 1) * (1 + delay); }
  // RUX's effect ticks in the row, its repeats included.
  double effectTicks() const { return seconds() * (1 + delay) / EFFECT_TICK_SECONDS; }
  // A count of MOD ticks in RUX's effect ticks.
  uint8_t inEffectTicks(int modTicks) const {
    return clampNibble(std::lround(modTicks * MOD_BPM_OF_EFFECT_TICK / bpm));
  }
  // A MOD vibrato or tremolo speed (positions per tick, on every tick but the row's first) in
  // RUX's positions per effect tick.
  uint8_t cycleSpeed(int modSpeed) const {
    return clampNibble(std::lround(modSpeed * double(speed - 1) / speed * bpm / MOD_BPM_OF_EFFECT_TICK));
  }
};

class Translator {
 public:
  explicit Translator(const ModScore& score) : score_(score) {
    timing_.speed = std::max(score.speed, 1);
    timing_.bpm = std::max(score.bpm, 1);
  }

  RuxScore run() {
    play();
    finishTempo();
    buildPatterns();
    return std::move(result_);
  }

 private:
  // ---- following the song
  void play() {
    int position = 0, row = 0;
    std::unordered_set<uint64_t> played;
    while (position < int(score_.positions.size())) {
      const uint8_t number = score_.positions[std::size_t(position)];
      visits_.push_back({});
      for (Channel& c : channels_) c.loopRow = 0, c.loopCount = 0;
      for (;;) {
        if (!played.insert(rowKey(position, row)).second) return;  // the song comes round
        if (rows_ >= MAX_RUX_PATTERNS * MAX_RUX_ROWS) {
          result_.cut = true;
          return;
        }
        const ModSongCell* cells = number < score_.patterns.size()
                                       ? &score_.patterns[number][std::size_t(row) * MOD_CHANNELS]
                                       : EMPTY_ROW.data();
        Next next = playRow(cells, row);
        ++rows_;
        if (next.loopTo >= 0) {
          row = next.loopTo;
        } else if (next.jumpTo >= 0 || next.breakTo >= 0) {
          position = next.jumpTo >= 0 ? next.jumpTo : position + 1;
          row = next.breakTo >= 0 ? next.breakTo : 0;
          break;
        } else if (++row == MOD_PATTERN_ROWS) {
          ++position;
          row = 0;
          break;
        }
        // A visit longer than a RUX pattern goes on in the next one.
        if (visits_.back().size() == MAX_RUX_ROWS) visits_.push_back({});
      }
    }
  }

  uint64_t rowKey(int position, int row) const {
    uint64_t key = uint64_t(position) << 8 | uint64_t(row);
    for (const Channel& c : channels_) key = key << 4 | uint64_t(c.loopCount & 15);
    return key;
  }

  struct Next {
    int jumpTo = -1, breakTo = -1, loopTo = -1;
  };

  Next playRow(const ModSongCell* cells, int row) {
    Next next;
    timing_.delay = 0;
    const int bpmBefore = timing_.bpm;
    // Tick 0: the timing and the song's moves first, as they hold for the whole row.
    for (int t = 0; t < MOD_CHANNELS; ++t) {
      const ModSongCell& c = cells[t];
      const uint8_t x = c.parameter >> 4, y = c.parameter & 15;
      switch (c.effect) {
        case MOD_SET_SPEED:
          if (c.parameter == 0) break;
          (c.parameter < MOD_FIRST_BPM ? timing_.speed : timing_.bpm) = c.parameter;
          break;
        case ST2_TEMPO:
          if (x == 0) break;
          timing_.speed = x;
          timing_.bpm = st2Bpm(c.parameter);
          break;
        case MOD_POSITION_JUMP: next.jumpTo = c.parameter; break;
        case MOD_PATTERN_BREAK:
          // The row is given in decimal digits; one beyond the pattern is its first.
          next.breakTo = x * 10 + y < MOD_PATTERN_ROWS && !score_.breaksToFirstRow ? x * 10 + y : 0;
          break;
        case MOD_EXTENDED:
          if (x == MOD_PATTERN_DELAY) timing_.delay = y;
          if (x == MOD_PATTERN_LOOP) loopAt(channels_[std::size_t(t)], row, y, next);
          break;
        default: break;
      }
    }
    if (next.jumpTo >= int(score_.positions.size())) next.jumpTo = int(score_.positions.size());
    PlayedRow played;
    played.seconds = timing_.seconds();
    // ProTracker takes a new bpm from the row's second tick on; the song's first row is the
    // song's tempo, so that a tempo comes back from a MOD as it went into it.
    if (timing_.bpm != bpmBefore && rows_ > 0) played.seconds += 2.5 / bpmBefore - 2.5 / timing_.bpm;
    for (int t = 0; t < MOD_CHANNELS; ++t)
      played.events[std::size_t(t)] = translateCell(channels_[std::size_t(t)], cells[t]);
    placeTempo(played);
    visits_.back().push_back(played);
    return next;
  }

  void loopAt(Channel& c, int row, uint8_t count, Next& next) {
    if (count == 0) {
      c.loopRow = row;
      return;
    }
    if (c.loopCount == 0)
      c.loopCount = count;
    else if (--c.loopCount == 0)
      return;
    next.loopTo = c.loopRow;
  }

  // ---- one cell
  NoteEvent translateCell(Channel& ch, const ModSongCell& cell) {
    const uint8_t fx = cell.effect, p = cell.parameter, x = p >> 4, y = p & 15;
    const bool tonePorta = fx == MOD_TONE_PORTA || fx == MOD_PORTA_VOLUME_SLIDE;
    const bool delayed = fx == MOD_EXTENDED && x == MOD_NOTE_DELAY && y > 0;
    NoteEvent e = EMPTY_EVENT;
    if (cell.instrument >= 1 && cell.instrument < 32) {
      ch.sample = cell.instrument;
      ch.lastSample = cell.instrument;
      ch.volume = std::min<int>(score_.volumes[cell.instrument], 64);
    }
    if (cell.volume != NO_CELL_VOLUME) ch.volume = std::min<int>(cell.volume, 64);
    if (cell.noteOff) {
      e.setNote(NOTE_OFF);
      ch.ruxPortamento = false;
      ch.ruxVibrato = 0;
    }
    e.setSample(ch.lastSample);
    // A note delayed beyond its row is never played.
    const bool newNote = cell.period != 0 && !tonePorta && !(delayed && y >= timing_.speed);
    if (newNote) {
      ch.period = cell.period;
      e.setNote(ruxNoteForPeriod(cell.period));
      ch.ruxPeriod = periodOfNote(e.note());
      ch.slid = false;
      // A note stops RUX's running portamento, vibrato and volume slide.
      ch.ruxPortamento = false;
      ch.ruxVibrato = 0;
      ch.ruxSlide = false;
    }
    if (tonePorta && cell.period) ch.portaTarget = cell.period;
    uint8_t effect = 0, parameter = 0;
    auto set = [&](uint8_t f, uint8_t v) { effect = f, parameter = v; };
    bool portaHere = false, vibratoHere = false;
    switch (fx) {
      case MOD_ARPEGGIO:
        if (p) set(EFFECT_L, p);
        break;
      case MOD_PORTA_UP:
      case MOD_PORTA_DOWN:
        portaHere = true;
        slide(ch, fx == MOD_PORTA_UP, p, effect, parameter);
        break;
      case MOD_TONE_PORTA:
      case MOD_PORTA_VOLUME_SLIDE:
        portaHere = true;
        if (fx == MOD_TONE_PORTA && p) ch.portaSpeed = p;
        tonePortamento(ch, effect, parameter);
        break;
      case MOD_VIBRATO:
      case MOD_VIBRATO_VOLUME_SLIDE:
        vibratoHere = true;
        if (fx == MOD_VIBRATO) {
          if (x) ch.vibratoSpeed = x;
          if (y) ch.vibratoDepth = y;
        }
        vibrato(ch, effect, parameter);
        break;
      case MOD_TREMOLO:
        if (x) ch.tremoloSpeed = x;
        if (y) ch.tremoloDepth = y;
        set(EFFECT_M, uint8_t(timing_.cycleSpeed(ch.tremoloSpeed) << 4 | ch.tremoloDepth));
        break;
      case MOD_SAMPLE_OFFSET:
        if (newNote && p)
          set(EFFECT_I, uint8_t(std::min<long>(std::lround(p * score_.bytesPerModByte[ch.sample]), 255)));
        break;
      case MOD_SET_VOLUME: ch.volume = std::min<int>(p, 64); break;
      case MOD_EXTENDED: extended(ch, x, y, newNote, effect, parameter); break;
      default: break;
    }
    // The volume the row starts with, then the MOD's slides over the row's ticks.
    e.setVolume(uint8_t(ch.volume));
    const bool slides = fx == MOD_VOLUME_SLIDE || fx == MOD_PORTA_VOLUME_SLIDE || fx == MOD_VIBRATO_VOLUME_SLIDE;
    if (slides) slideVolume(ch, x, y, e, effect, parameter);
    if (fx == MOD_EXTENDED && x == MOD_NOTE_CUT && y < timing_.speed) ch.volume = 0;
    // What RUX still runs and the MOD has stopped, and what is left of a portamento.
    if (effect == 0 && ch.ruxSlide && !slides && !newNote) {
      set(EFFECT_D, 0);
      ch.ruxSlide = false;
    } else if (effect == 0 && ch.ruxVibrato && !vibratoHere) {
      set(EFFECT_H, 0);  // after an H, H 00 stops the vibrato at the note's own pitch
      ch.ruxVibrato = 0;
    } else if (effect == 0 && !portaHere && !newNote && ch.slid) {
      followPitch(ch, effect, parameter);
    }
    e.setEffect(effect);
    e.setParameter(parameter);
    return e;
  }

  // 1xx and 2xx: the MOD's period moves by the parameter on every tick but the first.
  void slide(Channel& ch, bool up, uint8_t p, uint8_t& effect, uint8_t& parameter) {
    if (ch.period == 0 || p == 0) return;
    ch.period = uint16_t(std::clamp<int>(ch.period + (up ? -1 : 1) * p * timing_.slideTicks(),
                                         AMIGA_TABLE_LOWEST_PERIOD, AMIGA_TABLE_HIGHEST_PERIOD));
    ch.slid = true;
    followPitch(ch, effect, parameter);
  }

  // 3xx and 5xy: the period moves towards the target by the speed on every tick but the first
  // and stops there. The note keeps sounding: RUX follows with its portamento, not with its
  // tone portamento, which would start the sample again.
  void tonePortamento(Channel& ch, uint8_t& effect, uint8_t& parameter) {
    if (ch.portaTarget == 0 || ch.period == 0) return;
    const int direction = ch.portaTarget < ch.period ? -1 : 1;
    const int step = std::min<int>(std::abs(ch.portaTarget - ch.period), ch.portaSpeed * timing_.slideTicks());
    ch.period = uint16_t(ch.period + direction * step);
    ch.slid = true;
    followPitch(ch, effect, parameter);
  }

  // RUX's period brought as near as it goes to the MOD's at the row's end: RUX's portamento
  // at the speed that gets there over the row, or, where none runs, one fine portamento
  // step; what is left over is made up on the next row.
  void followPitch(Channel& ch, uint8_t& effect, uint8_t& parameter) {
    const double change = ch.period - ch.ruxPeriod;
    const bool raise = change < 0;
    const double perRow = AMIGA_PORTA_UNIT * timing_.effectTicks();
    const long perTick = std::lround(std::abs(change) / perRow);
    if (perTick >= 1) {
      effect = raise ? EFFECT_F : EFFECT_E;
      parameter = uint8_t(std::min<long>(perTick, MAX_PORTA_SPEED));
      ch.ruxPeriod += (raise ? -1 : 1) * parameter * perRow;
      ch.ruxPortamento = true;
      return;
    }
    // A running portamento would go on beside a fine step: it stops here instead.
    if (ch.ruxPortamento) {
      effect = EFFECT_E;
      parameter = 0;
      ch.ruxPortamento = false;
      return;
    }
    const long once = std::min<long>(std::lround(std::abs(change)), MAX_FINE_STEP);
    if (once >= 1) {
      effect = EFFECT_N;
      parameter = uint8_t((raise ? EXTENDED_FINE_PORTA_UP : EXTENDED_FINE_PORTA_DOWN) << 4 | once);
      ch.ruxPeriod += (raise ? -1 : 1) * once;
    }
  }

  // 4xy and 6xy: RUX's vibrato of the same depth in periods and the same cycle; the same H on
  // the next row goes on with it.
  void vibrato(Channel& ch, uint8_t& effect, uint8_t& parameter) {
    if (ch.period == 0 || ch.vibratoSpeed == 0 || ch.vibratoDepth == 0) return;
    effect = EFFECT_H;
    parameter = uint8_t(timing_.cycleSpeed(ch.vibratoSpeed) << 4 | ch.vibratoDepth);
    ch.ruxVibrato = parameter;
  }

  void extended(Channel& ch, uint8_t x, uint8_t y, bool newNote, uint8_t& effect, uint8_t& parameter) {
    auto set = [&](uint8_t command, uint8_t value) { effect = EFFECT_N, parameter = uint8_t(command << 4 | value); };
    switch (x) {
      case MOD_FINE_PORTA_UP:
      case MOD_FINE_PORTA_DOWN: {
        if (ch.period == 0 || y == 0) break;
        const int end = std::clamp<int>(ch.period + (x == MOD_FINE_PORTA_UP ? -y : y), AMIGA_TABLE_LOWEST_PERIOD,
                                        AMIGA_TABLE_HIGHEST_PERIOD);
        const int once = std::abs(end - ch.period);
        ch.period = uint16_t(end);
        // RUX's fine portamento comes before the event's note and would be lost with it; the
        // next row's portamento makes it up.
        if (once >= 1 && !newNote) {
          set(x == MOD_FINE_PORTA_UP ? EXTENDED_FINE_PORTA_UP : EXTENDED_FINE_PORTA_DOWN, uint8_t(once));
          ch.ruxPeriod += x == MOD_FINE_PORTA_UP ? -once : once;
        } else if (once >= 1) {
          ch.slid = true;
        }
        break;
      }
      case MOD_VIBRATO_WAVEFORM: set(EXTENDED_VIBRATO_WAVEFORM, (y & 3) == 3 ? 0 : y & 3); break;
      case MOD_RETRIGGER:
        if (y) set(EXTENDED_RETRIGGER, timing_.inEffectTicks(y));
        break;
      case MOD_FINE_VOLUME_UP: ch.volume = std::min(ch.volume + y, 64); break;
      case MOD_FINE_VOLUME_DOWN: ch.volume = std::max(ch.volume - y, 0); break;
      case MOD_NOTE_CUT:
        if (y == 0)
          set(EXTENDED_NOTE_CUT, 0);
        else if (y < timing_.speed)
          set(EXTENDED_NOTE_CUT, timing_.inEffectTicks(y));
        break;
      case MOD_NOTE_DELAY:
        if (newNote && y > 0 && y < timing_.speed) set(EXTENDED_NOTE_DELAY, timing_.inEffectTicks(y));
        break;
      case MOD_PATTERN_DELAY:
        if (y) set(EXTENDED_PATTERN_DELAY, y);
        break;
      default: break;
    }
  }

  // A volume slide moves the volume by x (up) or y (down) on every tick but the first. Where
  // the track's effect column is free and the MOD's slide is no faster than one step a tick,
  // RUX's D slides along at the nearest rate, from the row's volume; a faster one (or one
  // beside a portamento or vibrato) sounds at the volume halfway through the row. The next row
  // carries the volume the MOD has then.
  void slideVolume(Channel& ch, uint8_t x, uint8_t y, NoteEvent& e, uint8_t& effect, uint8_t& parameter) {
    const int change = (x ? x : -y) * timing_.slideTicks();
    const int end = std::clamp(ch.volume + change, 0, 64);
    const double perTick = std::abs(end - ch.volume) / timing_.effectTicks();
    if (effect == 0 && perTick > 0 && perTick <= 1.0) {
      const uint8_t period = clampNibble(std::lround(1.0 / perTick));
      effect = EFFECT_D;
      parameter = x ? uint8_t(period << 4) : period;
      ch.ruxSlide = true;
    } else {
      e.setVolume(uint8_t((ch.volume + end + 1) / 2));
    }
    ch.volume = end;
  }

  // ---- the row's length
  // A row whose length differs from the one before gets an A on a free track (the last free
  // one), or on track 4, whose own effect then gives way. The song's first row has the song's
  // tempo (RUX takes an A on the first row from the second row on).
  void placeTempo(PlayedRow& row) {
    longestRow_ = std::max(longestRow_, row.seconds);
    timeAtLength_[row.seconds] += row.seconds * (1 + timing_.delay);
    if (row.seconds == ruxRowSeconds_) return;
    if (rows_ == 0) firstRowSeconds_ = row.seconds;
    ruxRowSeconds_ = row.seconds;
    if (rows_ == 0) return;
    int track = MOD_CHANNELS - 1;
    for (int t = MOD_CHANNELS - 1; t >= 0; --t)
      if (giveWay(row.events[std::size_t(t)]) < giveWay(row.events[std::size_t(track)])) track = t;
    row.tempoTrack = track;
  }

  // Which effect an A takes the place of, the lowest first: none, a volume slide, what follows
  // a pitch, and last the pattern delay, which the row's length needs as much.
  static int giveWay(const NoteEvent& e) {
    if (e.effect() == 0) return 0;
    if (e.effect() == EFFECT_D) return 1;
    if (e.effect() == EFFECT_N && (e.parameter() >> 4) == EXTENDED_PATTERN_DELAY) return 3;
    return 2;
  }

  // The signature's bottom number makes room for the longest row: A FF plays
  // 255 / (48 × bottom) seconds, in steps of 1 / (48 × bottom). The song's tempo is its first
  // row's length, to the thousandth of a beat; A 00 returns to it exactly.
  void finishTempo() {
    // A song without a row to play keeps the timing it starts with.
    if (rows_ == 0) firstRowSeconds_ = longestRow_ = timing_.seconds();
    const double first = firstRowSeconds_;
    const int bottom = signatureBottomFor(first);
    result_.signatureBottom = uint16_t(bottom);
    const double wanted = 240.0 / (first * bottom);
    const double tempo = std::clamp(wanted, 11.0, 999.999);
    const bool exact = tempo == wanted;
    const long thousandths = std::lround(tempo * 1000);
    result_.tempoWhole = uint16_t(thousandths / 1000);
    result_.tempoThousandths = uint16_t(thousandths % 1000);
    for (auto& visit : visits_)
      for (PlayedRow& row : visit) {
        if (row.tempoTrack < 0) continue;
        NoteEvent& e = row.events[std::size_t(row.tempoTrack)];
        e.setEffect(EFFECT_A);
        e.setParameter(
            exact && row.seconds == first
                ? 0
                : uint8_t(std::clamp<long>(std::lround(row.seconds * A_UNITS_PER_SECOND_AT_1 * bottom), 1, 255)));
      }
  }

  // The bottom number, up to 16, whose steps give the song's other row lengths well enough
  // (within 0.1 % over their playing time), the highest such, among those whose A FF holds the
  // longest row; where none does, the one with the least error.
  int signatureBottomFor(double exact) const {
    static constexpr double GOOD_ENOUGH = 0.001;
    const int highest =
        std::clamp<int>(int(255 / (A_UNITS_PER_SECOND_AT_1 * longestRow_)), 1, LARGEST_SIGNATURE_BOTTOM);
    int best = highest;
    double leastError = -1;
    for (int bottom = highest; bottom >= 1; --bottom) {
      double error = 0, time = 0;
      for (const auto& [seconds, playing] : timeAtLength_) {
        time += playing;
        if (seconds == exact) continue;
        const double units = seconds * A_UNITS_PER_SECOND_AT_1 * bottom;
        error += playing * std::abs(std::clamp(std::round(units), 1.0, 255.0) - units) / units;
      }
      error /= std::max(time, 1e-9);
      if (error <= GOOD_ENOUGH) return bottom;
      if (leastError < 0 || error < leastError - 1e-12) best = bottom, leastError = error;
    }
    return best;
  }

  // ---- RUX's patterns: the visits in play order, each kept once.
  void buildPatterns() {
    std::unordered_map<std::string, uint8_t> known;
    for (const auto& visit : visits_) {
      if (visit.empty()) continue;
      std::vector<NoteEvent> events;
      std::string bytes;
      bytes.reserve(visit.size() * sizeof(PlayedRow::events));
      for (const PlayedRow& row : visit)
        for (const NoteEvent& e : row.events) {
          events.push_back(e);
          bytes.append(e.bytes.begin(), e.bytes.end());
        }
      auto found = known.find(bytes);
      if (found == known.end()) {
        if (int(result_.patterns.size()) == MAX_RUX_PATTERNS) {
          result_.cut = true;
          break;
        }
        result_.patterns.push_back(std::move(events));
        found = known.emplace(std::move(bytes), uint8_t(result_.patterns.size())).first;
      }
      if (int(result_.order.size()) == MAX_RUX_PATTERNS) {
        result_.cut = true;
        break;
      }
      result_.order.push_back(found->second);
    }
  }

  static inline const std::array<ModSongCell, MOD_CHANNELS> EMPTY_ROW{};

  const ModScore& score_;
  RuxScore result_;
  RowTiming timing_;
  std::array<Channel, MOD_CHANNELS> channels_;
  std::vector<std::vector<PlayedRow>> visits_;
  int rows_ = 0;
  double ruxRowSeconds_ = -1;
  std::map<double, double> timeAtLength_;  // the song's playing time at each row length
  double firstRowSeconds_ = 0.12;
  double longestRow_ = 0;
};

}  // namespace

uint8_t ruxNoteForPeriod(uint16_t period) {
  if (period == 0) return NOTE_NONE;
  const long semitones = std::lround(12 * std::log2(double(AMIGA_PERIOD_C4) / period));
  const long octave = 4 + (semitones >= 0 ? semitones / 12 : -((11 - semitones) / 12));
  const long semitone = semitones - (octave - 4) * 12;
  if (octave < 1 || octave > 9) return NOTE_NONE;
  return uint8_t(octave * 16 + semitone);
}

RuxScore translateModSong(const ModScore& score) { return Translator(score).run(); }

uint16_t modPeriodForNote(uint8_t note) {
  if (note == NOTE_NONE || note == NOTE_OFF || note == NOTE_END || noteSemitone(note) > 11) return 0;
  if (uint16_t table = periodForNote(note)) return table;
  const int semitones = (noteOctave(note) - 4) * 12 + noteSemitone(note);
  const long period = std::lround(AMIGA_PERIOD_C4 / std::pow(2.0, semitones / 12.0));
  return period >= 1 && period <= MOD_PERIOD_FIELD_MAX ? uint16_t(period) : 0;
}

int st2Bpm(uint8_t tempo) {
  // ST2 mixed at 23863 Hz; each speed shortens its tick by its own step per unit of the low
  // nibble.
  static constexpr int MIXING_RATE = 23863;
  static constexpr std::array<int, 16> SLOWDOWN = {140, 50, 25, 15, 10, 7, 6, 4, 3, 3, 2, 2, 2, 2, 1, 1};
  const int ticksPerSecond = 50 - ((SLOWDOWN[tempo >> 4] * (tempo & 0x0F)) >> 4);
  const int samplesPerTick = MIXING_RATE / std::max(ticksPerSecond, 1);
  return std::max(1, (MIXING_RATE * 5 + samplesPerTick) / (samplesPerTick * 2));
}

}  // namespace rux
