/*
 * Tests the level meters, which show for each track a bar and the number of its sample. The
 * harness starts a song, since a stopped engine shows nothing, then sets up a voice by hand and
 * calls the drawing directly, without the main loop. Each drawing also updates the peak kept in
 * the voice, so the number of repaints matters.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "editor/level_meters.h"
#include "editor_harness.h"
#include "engine/song_setup.h"
#include "model/pattern_storage.h"

namespace rux {
namespace {

struct MeterHarness : EditorHarness {
  MeterHarness() {
    EXPECT_TRUE(insertRows(module, 1, 0, 64));
    startSong(module, engine,
              {.pHertz = config.pHertz(),
               .iHertz = config.iHertz(),
               .repeat = 1,
               .startPattern = module.patterns[1].segment});
    screen.paintTemplate();
  }
  // Track t sounds the byte at a spare place of the arena, at full volume.
  void sound(int track, uint8_t byte, uint8_t sample = 0) {
    // Each track gets a paragraph of its own, so sounds on several tracks don't overwrite each
    // other's byte.
    Paragraph place = Paragraph(module.arena.top() - 100 - track);
    module.arena.setByte(toLinear(place, 0), byte);
    Voice& v = engine.voice(track);
    v.state = VOICE_SOUNDING;
    v.sampleBase = place;
    v.position = 0;
    v.volume = 64;
    v.sampleNumber = sample;
  }
  std::string bar(int track) { return text(14 + track, 12, 17); }
  void draw() { drawLevelMeters(screen, engine, module.arena); }
};

TEST(LevelMeters, LevelsFromTheSoundingByte) {
  MeterHarness h;
  struct Case {
    uint8_t byte;
    int bar;
  } cases[] = {{128, 0}, {127, 0}, {255, 15}, {0, 15}, {192, 8}};
  // Silence is 128, and the bar grows with the distance from it either way. One mark stands for
  // four levels: 255 gives level 63, and 63 div 4 = 15 marks.
  for (const Case& c : cases) {
    // Without this the peak of the case before would still show: 192 would get a bar of 15 and not
    // 8.
    h.engine.voice(1).meterLevel = 0;
    h.sound(1, c.byte, 26);
    h.draw();
    EXPECT_EQ(h.bar(1), std::string(c.bar, '=') + std::string(17 - c.bar, ' ')) << int(c.byte);
    // The sample number is shown in hexadecimal: 26 is 1A.
    EXPECT_EQ(h.text(15, 48, 2), "1A");
  }
}

TEST(LevelMeters, APeakFallsBackOneLevelARepaint) {
  MeterHarness h;
  h.sound(2, 255);
  h.draw();
  EXPECT_EQ(h.engine.voice(2).meterLevel, 63);
  h.engine.voice(2).state = VOICE_SILENT;
  for (int repaint = 1; repaint <= 4; ++repaint) {
    h.draw();
    EXPECT_EQ(h.engine.voice(2).meterLevel, 63 - repaint);
  }
  EXPECT_EQ(h.bar(2), std::string(14, '=') + std::string(3, ' '));  // 59 div 4
}

TEST(LevelMeters, NothingPlaysNothingShown) {
  MeterHarness h;
  h.sound(3, 255, 5);
  h.engine.engineStop();
  h.draw();
  for (int t = 1; t <= 4; ++t) {
    EXPECT_EQ(h.bar(t), std::string(17, ' '));
    EXPECT_EQ(h.text(14 + t, 48, 2), "00");
  }
  EXPECT_EQ(h.engine.voice(3).meterLevel, 0);
}

TEST(LevelMeters, MidiShowsNoLevels) {
  MeterHarness h;
  h.engine.engineStop();
  // The harness has already started a song on the sampled output, so the engine is stopped before
  // the output changes and started again after it.
  h.engine.selectOutput(KIND_MIDI, 0x330, 0x331);
  startSong(h.module, h.engine,
            {.pHertz = h.config.pHertz(),
             .iHertz = h.config.iHertz(),
             .repeat = 1,
             .startPattern = h.module.patterns[1].segment});
  h.sound(4, 255, 7);
  h.draw();
  EXPECT_EQ(h.bar(4), std::string(17, ' '));
  EXPECT_EQ(h.text(18, 48, 2), "00");
}

}  // namespace
}  // namespace rux
