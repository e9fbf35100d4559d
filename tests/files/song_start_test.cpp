// One way to start a song: live playback (play control, as the editor and play-only mode start
// a song) and a render (as ruxtool render and Alt-R make their file) write the same port values
// tick for tick, for a song of RUX's and for an imported MOD, which plays at the Amiga's
// periods in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/play_control.h"
#include "files/foreign_module.h"
#include "files/song_render.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "scripted_dialog.h"
#include "tests/support/foreign_files.h"
#include "tests/support/rendered_wav.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

constexpr uint32_t TICKS = 20000;
constexpr uint16_t PHERTZ = 8000;
constexpr uint8_t C4 = 0x40;

// Every write the engine makes, as the device models would get them.
class RecordingFrames : public DeviceFrames {
 public:
  void configure(DeviceKind, uint16_t, uint16_t, uint32_t) override {}
  int channels() const override { return 1; }
  std::size_t pullFrames(std::span<uint8_t>) override { return 0; }
  void receive(std::span<const PortWrite> w) override { writes.insert(writes.end(), w.begin(), w.end()); }
  uint8_t in(uint16_t) override { return 0xFF; }
  std::vector<PortWrite> writes;
};

class NoMidi : public MidiControl {
 public:
  bool midiReady() const override { return false; }
  bool makeMidiReady() override { return false; }
  void sendByte(uint8_t) override {}
  void flushInput() override {}
  bool akaiDump(const Module&, uint16_t, bool, UserDialog&) override { return false; }
};

class Quiet : public PlaybackDriver, public EditCursor {
 public:
  void prepare() override {}
  void run() override {}
  void halt() override {}
  void hideEditCursor() override {}
  void showEditCursor() override {}
};

// The writes of the first TICKS ticks of the song played live on a D/A converter (output
// device 1): play control starts it, the ticks run as the sound card's callback runs them.
std::vector<PortWrite> livePortWrites(Module& module, const ConfigBlock& configured, uint16_t* firstPeriod) {
  ConfigBlock config = configured;
  Engine engine(module.arena);
  const OutputSelection output = *outputSelectionFor(config.outputDevice(), config.sbPort());
  engine.selectOutput(output.kind, output.port1, output.port2);
  RecordingFrames hardware;
  engine.bus().attach(&hardware);
  EditorState editor;
  ScriptedDialog dialog;
  Quiet quiet;
  NoMidi midi;
  PlayControl play({module, engine, config, editor, dialog, quiet, midi, quiet});
  EXPECT_EQ(play.startPlay(0, 0), PlayStart::PLAYING);
  *firstPeriod = engine.voice(1).period;
  for (uint32_t done = 0; done < TICKS;) done += engine.runTicks(std::min<uint32_t>(TICKS - done, 512));
  engine.bus().attach(nullptr);
  return hardware.writes;
}

// The same ticks of a render (SongRender), before it ends.
std::vector<PortWrite> renderPortWrites(const Module& module, const ConfigBlock& config) {
  RecordingFrames devices;
  std::vector<PortWrite> writes;
  {
    Engine engine(module.arena);
    SongRender render(module, engine, KIND_JDAC, config.sbPort(), PHERTZ, config.iHertz(), devices, TICKS);
    test::renderedWav(render);
    writes = devices.writes;
  }
  return writes;
}

void expectLiveAsRendered(Module& module, const ConfigBlock& config, uint16_t amigaPeriodOfTrack1) {
  uint16_t period = 0;
  const std::vector<PortWrite> live = livePortWrites(module, config, &period);
  const std::vector<PortWrite> rendered = renderPortWrites(module, config);
  EXPECT_EQ(std::count(live.begin(), live.end(), PortWrite{TICK_MARK, 0}), TICKS);
  ASSERT_EQ(live.size(), rendered.size());
  for (std::size_t i = 0; i < live.size(); ++i)
    ASSERT_EQ(live[i], rendered[i]) << "write " << i << " of " << live.size();
  EXPECT_EQ(period, amigaPeriodOfTrack1) << "the Amiga period of track 1's first note (0: RUX's own steps)";
}

ConfigBlock converterAt(uint16_t iHertz) {
  ConfigBlock config = ConfigBlock::shipped();
  config.setOutputDevice(1);
  config.setPHertz(PHERTZ);
  config.setIHertz(iHertz);
  return config;
}

TEST(SongStart, ASongOfRuxsPlaysLiveAsItRenders) {
  Module m;
  test::layoutPatterns(m, [](int p) { return p <= 2 ? 16 : 0; });
  std::vector<uint8_t> saw(3000);
  for (std::size_t i = 0; i < saw.size(); ++i) saw[i] = uint8_t(i * 3);
  test::placeSample(m, 0, saw, 100, NO_LOOP);
  test::placeSample(m, 1, std::vector<uint8_t>(2000, 200));
  const NoteEvent events[] = {
      test::note(C4, 0, EFFECT_H, 0x48),
      test::note(0x47, 1, EFFECT_E, 0x05),
      test::note(0x34, 0, EFFECT_D, 0x02, 50),
      test::effectOnly(EFFECT_F, 0x07),
      test::note(0x50, 0, EFFECT_G, 0x04),
      test::effectOnly(EFFECT_A, 0x30),
      test::note(0x42, 1, EFFECT_L, 0x37),
      test::note(0x45, 0, EFFECT_M, 0x46),
      test::note(0x3B, 0, EFFECT_N, 0x93),
      test::effectOnly(EFFECT_J, 0x10),
      test::note(NOTE_OFF, 0),
      test::note(0x44, 1, EFFECT_I, 0x03),
  };
  for (int p = 1; p <= 2; ++p)
    for (int r = 0; r < 16; ++r) m.setEvent(p, uint32_t(r), r % 4, events[(r + p) % std::size(events)]);
  m.orderList[1] = 1;
  m.orderList[2] = 2;
  m.orderList[3] = 1;
  m.header.tempoWhole = 240;
  m.header.masterVolume = 70;
  expectLiveAsRendered(m, converterAt(PHERTZ), 0);
}

TEST(SongStart, AnImportedModPlaysLiveAsItRendersAtTheAmigasPeriods) {
  std::vector<uint8_t> wave(2000);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = uint8_t(i % 40 < 20 ? 60 : -60);
  ModBuilder mod(1);
  mod.instrument(1, "wave", wave, 0, uint16_t(wave.size() / 2), 64);
  const struct {
    int row, track;
    uint16_t period;
    uint8_t effect, parameter;
  } cells[] = {{0, 0, 428, 0x2, 0x04}, {1, 0, 0, 0x2, 0x04},   {2, 1, 320, 0x4, 0x48}, {3, 1, 0, 0x4, 0x00},
               {4, 2, 214, 0x1, 0x03}, {5, 2, 0, 0x3, 0x00},   {6, 0, 508, 0x3, 0x10}, {7, 0, 0, 0x0, 0x37},
               {8, 3, 285, 0xA, 0x02}, {9, 1, 404, 0xE, 0x12}, {10, 2, 0, 0xE, 0x23}};
  for (const auto& c : cells) mod.event(0, c.row, c.track, c.period, c.period ? 1 : 0, c.effect, c.parameter);
  Module m;
  const ImportResult imported = convertMod(mod.build(), m);
  ASSERT_TRUE(imported.accepted());
  ASSERT_NE(m.header.amigaPeriods, 0);
  expectLiveAsRendered(m, converterAt(imported.iHertz), 428 * AMIGA_PERIOD_PARTS);
}

}  // namespace
}  // namespace rux
