#include "engine/song_setup.h"

#include <algorithm>
#include <unordered_set>

#include "engine/output_codes.h"
#include "engine/play_clock.h"
#include "engine/sample_table.h"

namespace rux {

namespace {

constexpr double MIDI_ROW_TICKS_PER_BEAT = 11520.0;  // 768 ticks a second × 15
constexpr uint16_t MIDI_TIMER_DIVISOR = 1551;
constexpr uint16_t MIDI_CLOCK_DIVISOR = 42;
constexpr uint16_t MIDI_TICK_LENGTH = 15;

double tempoOf(const SongHeader& h) { return h.tempoWhole + h.tempoThousandths / 1000.0; }

// Row lengths are 16-bit tick counts; extreme tempo and signature settings at high rates
// would overflow them, so they are held to 1..65535.
uint16_t tickCount(double ticks) { return uint16_t(std::clamp<int64_t>(nearest(ticks), 1, 0xFFFF)); }

uint8_t scopeStepFor(uint16_t pHertz) { return uint8_t(std::clamp<int64_t>(nearest(pHertz / 8000.0), 1, 255)); }

// setOrderSegment for positions 1..255 from the module's order list.
void handOrderTable(const Module& module, Engine& engine) {
  for (int i = 1; i <= ORDER_POSITIONS; ++i) {
    const uint8_t pattern = module.orderList[i];
    engine.setOrderSegment(i, pattern == 0 ? 0 : module.patterns[pattern].segment);
  }
}

// setTempoEntry for effect A's parameters 1..255 (the sampled kinds read it).
void handTempoTable(const SongHeader& header, Engine& engine, uint16_t pHertz) {
  for (int i = 1; i <= 255; ++i) engine.setTempoEntry(i, tempoEntryFor(i, pHertz, header.signatureBottom));
}

// The way to a place: the lead, and the row length (or the speed and bpm, for a song on its own
// ticks) the song plays at when it comes there.
struct Approach {
  SongLead lead;
  uint16_t rowLength = 0;
  uint8_t speed = 0;
  uint8_t bpm = 0;
};

// Runs a song from its first row on an engine that plays it unheard, one row at a time, up to
// the tick before the row tick that reads the place's row, the first time it does. Nothing
// when the song ends first, or comes back to a row it played without having come to the place.
std::optional<Approach> approach(Engine& probe, const SongPlace& place) {
  auto comesNext = [&probe, place] {
    const SongCursor c = probe.songCursor();
    return c.rowRepeats == 0 && c.nextOrder == place.position + 1 &&
           c.nextRow == Paragraph(probe.orderSegment(place.position) + place.row);
  };
  auto key = [&probe] {
    const SongCursor c = probe.songCursor();
    return uint64_t(c.rowRepeats) << 48 | uint64_t(c.loops) << 32 | uint64_t(c.nextOrder) << 16 | c.nextRow;
  };
  std::unordered_set<uint64_t> passed;
  uint64_t ticks = 0;
  uint32_t rows = 1;  // the first row, which engineStart played
  while (probe.isPlaying()) {
    ticks += probe.skipTicks(probe.ticksToNextRow() - 1);
    if (comesNext())
      return Approach{{uint32_t(std::min<uint64_t>(ticks + 1, UINT32_MAX)), rows},
                      probe.rowLength(),
                      probe.songSpeed(),
                      probe.songBpm()};
    if (!passed.insert(key()).second) break;
    ticks += probe.skipTicks(1);
    rows += probe.takeRowCount() > 0 ? 1 : 0;
  }
  return std::nullopt;
}

// Whether a song plays on its own ticks (at pHertz, with samples at iHertz), and at what speed
// and bpm it starts.
SongTicks songTicksOf(const SongHeader& header, uint16_t pHertz, uint16_t iHertz) {
  SongTicks ticks;
  ticks.on = header.amigaPeriods == SONG_TICKS_PROTRACKER || header.amigaPeriods == SONG_TICKS_SCREAM_TRACKER_2;
  ticks.screamTracker2 = header.amigaPeriods == SONG_TICKS_SCREAM_TRACKER_2;
  ticks.speed = header.firstSpeed;
  ticks.bpm = header.firstBpm;
  ticks.breaksToFirstRow = (header.tickFlags & TICK_FLAG_BREAKS_TO_FIRST_ROW) != 0;
  ticks.pHertz = pHertz;
  ticks.iHertz = iHertz;
  ticks.finetunes = header.finetunes;
  return ticks;
}

// The song's modes: the Amiga's periods, and whether it plays on its own ticks.
void handSongTicks(const SongHeader& header, Engine& engine, uint16_t pHertz, uint16_t iHertz) {
  engine.setAmigaPeriods(header.amigaPeriods != 0);
  engine.setSongTicks(songTicksOf(header, pHertz, iHertz));
}

}  // namespace

PlayTiming sampledTiming(const SongHeader& h, uint16_t pHertz) {
  const double p = pHertz ? pHertz : 1;
  const double tempo = std::max(tempoOf(h), 1.0);
  const double bottom = std::max<uint16_t>(h.signatureBottom, 1);
  PlayTiming t;
  t.rowLength = tickCount(240.0 * p / (tempo * bottom));
  t.timerDivisor = uint16_t(std::clamp<int64_t>(nearest(PIT_CLOCK / p), 0, 0xFFFF));
  t.clockDivisor = uint16_t(std::clamp<int64_t>(nearest(p / 18.2), 0, 0xFFFF));
  t.tickLength = uint16_t(std::clamp<int64_t>(nearest(p / double(EFFECT_TICKS_PER_SECOND)), 0, 0xFFFF));
  t.scopeStep = scopeStepFor(pHertz);
  return t;
}

PlayTiming midiTiming(const SongHeader& h, uint16_t pHertz) {
  PlayTiming t;
  t.rowLength = tickCount(MIDI_ROW_TICKS_PER_BEAT / std::max(tempoOf(h), 1.0));
  t.timerDivisor = MIDI_TIMER_DIVISOR;
  t.clockDivisor = MIDI_CLOCK_DIVISOR;
  t.tickLength = MIDI_TICK_LENGTH;
  t.scopeStep = scopeStepFor(pHertz);
  return t;
}

uint16_t tempoEntryFor(int parameter, uint16_t pHertz, uint16_t signatureBottom) {
  const double beatsPerMinute = MIDI_ROW_TICKS_PER_BEAT / parameter / 60.0;
  return tickCount(4.0 * pHertz / (beatsPerMinute * std::max<uint16_t>(signatureBottom, 1)));
}

uint64_t playUntilRepeat(Engine& engine, uint64_t maxTicks, const std::function<uint32_t(uint32_t)>& run) {
  // A row tick is known by the row it played and by what plays a row again without the song
  // coming round: the tracks' pattern-loop counts and the repeats a pattern delay still adds.
  auto key = [&engine] {
    const PlayedRow r = engine.lastPlayedRow();
    const SongCursor c = engine.songCursor();
    return uint64_t(c.rowRepeats) << 48 | uint64_t(c.loops) << 32 | uint32_t(r.position) << 16 | r.row;
  };
  std::unordered_set<uint64_t> played;
  // The first row was played by engineStart.
  played.insert(key());
  uint64_t ticks = 0;
  while (engine.isPlaying() && ticks < maxTicks) {
    const uint32_t untilRow = engine.ticksToNextRow();
    const uint32_t stretch = uint32_t(std::min<uint64_t>(untilRow, maxTicks - ticks));
    ticks += run(stretch);
    if (stretch < untilRow || !engine.isPlaying()) continue;
    // The row tick has run. A row played before: the song has come round, and it has played
    // until that row's tick.
    if (!played.insert(key()).second) return ticks - 1;
  }
  return ticks;
}

void selectKind(Engine& engine, DeviceKind kind, uint16_t sbPort) {
  for (uint8_t code = 0; code < OUTPUT_CODES; ++code) {
    auto selection = outputSelectionFor(code, sbPort);
    if (selection && selection->kind == kind) {
      engine.selectOutput(kind, selection->port1, selection->port2);
      return;
    }
  }
}

SongLead startSong(const Module& module, Engine& engine, const SongStart& start) {
  engine.buildVolumeTables(module.header.masterVolume);
  engine.buildStepTables(start.pHertz, start.iHertz);
  handSongTicks(module.header, engine, start.pHertz, start.iHertz);
  sendSampleTable(module, engine);
  handOrderTable(module, engine);
  handTempoTable(module.header, engine, start.pHertz);
  const bool midi = engine.deviceKind() == KIND_MIDI;
  PlayTiming t = start.timing ? *start.timing
                 : midi       ? midiTiming(module.header, start.pHertz)
                              : sampledTiming(module.header, start.pHertz);
  SongPlace from = start.from.value_or(SongPlace{});
  if (start.startPattern != 0) from.position = 1;
  SongLead lead;
  if (from != SongPlace{}) {
    // The sampled kinds read their rows alike; MIDI reads them its own way, and its probe's
    // bytes go nowhere.
    Engine probe(module.arena);
    selectKind(probe, midi ? KIND_MIDI : KIND_JDAC, 0);
    SongStart fromTheTop = start;
    fromTheTop.repeat = 0;
    fromTheTop.timing = t;
    fromTheTop.from.reset();
    startSong(module, probe, fromTheTop);
    if (const std::optional<Approach> way = approach(probe, from)) {
      lead = way->lead;
      t.rowLength = way->rowLength;
      SongTicks ticks = songTicksOf(module.header, start.pHertz, start.iHertz);
      ticks.speed = way->speed;
      ticks.bpm = way->bpm;
      if (ticks.on) engine.setSongTicks(ticks);
    }
  }
  engine.engineStart(start.startPattern, t.rowLength, t.timerDivisor, t.clockDivisor, t.tickLength, start.repeat,
                     t.scopeStep, from.position, from.row);
  return lead;
}

uint64_t playingTime(const Module& module, Engine& engine, uint16_t pHertz, uint16_t iHertz, uint64_t maxTicks) {
  startSong(module, engine, {.pHertz = pHertz, .iHertz = iHertz});
  const uint64_t ticks = playUntilRepeat(engine, maxTicks, [&](uint32_t n) { return engine.skipTicks(n); });
  engine.engineStop();
  return ticks;
}

}  // namespace rux
