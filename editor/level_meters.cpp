#include "editor/level_meters.h"

#include <algorithm>

namespace rux {

namespace {

constexpr int METER_ROW = 15;
constexpr int METER_COLUMN = 12;
constexpr int METER_CELLS = 17;
constexpr int SAMPLE_NUMBER_COLUMN = METER_COLUMN + METER_CELLS + 19;  // 48
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// How far the voice's current sample byte, through its volume table, lies from silence (0..127).
int magnitudeOf(const Voice& voice, const Engine& engine, const MemoryArena& arena) {
  uint8_t stored = arena.byte(toLinear(voice.sampleBase, 0) + voice.position);
  uint8_t v = engine.volumes.volume[std::min<int>(voice.volume, VOLUME_LEVELS - 1)][stored];
  // Both middle values count as silence: 128 and 127 give 0, 255 and 0 give 127.
  return v >= 128 ? v - 128 : 127 - v;
}

}  // namespace

void drawLevelMeters(Screen& screen, Engine& engine, const MemoryArena& arena) {
  bool sampled = engine.isPlaying() && engine.deviceKind() != KIND_MIDI;
  for (int t = 1; t <= 4; ++t) {
    Voice& voice = engine.voice(t);
    uint8_t shown = sampled ? voice.sampleNumber : 0;
    int previous = sampled ? voice.meterLevel : 0;
    int magnitude = sampled && voice.state == VOICE_SOUNDING ? magnitudeOf(voice, engine, arena) : 0;
    int level = magnitude / 2;
    int decayed = previous > 0 ? previous - 1 : 0;
    if (decayed >= level) level = decayed;
    voice.meterLevel = uint8_t(level);

    // The track box may be out of view on a compact screen; the meters fall all the same.
    if (!screen.layout().topBoxes) continue;
    int bar = level / 4;
    int row = METER_ROW + t - 1;
    for (int c = 0; c < METER_CELLS; ++c) screen.setCharacter(row, METER_COLUMN + c, c < bar ? '=' : ' ');
    screen.setCharacter(row, SAMPLE_NUMBER_COLUMN, (shown & 0x10) ? '1' : '0');
    screen.setCharacter(row, SAMPLE_NUMBER_COLUMN + 1, uint8_t(HEX_DIGITS[shown & 15]));
  }
}

}  // namespace rux
