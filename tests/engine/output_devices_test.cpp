/*
 * Checks the port traffic the engine produces for several kinds of sound device: power-up, the
 * output of a tick, power-down, and the search for a Sound Blaster. A typical test lays out a
 * song, starts it on one device, runs a few ticks and compares the recorded writes value by value
 * and in order. Power-up writes land in the same record as tick writes, so tests about ticks clear
 * it between start and run. Port reads are answered by a lambda or a fake card, which lets a test
 * play a busy or wrongly answering device.
 */
#include <gtest/gtest.h>

#include "song_fixture.h"

namespace rux::test {
namespace {

constexpr uint8_t C4 = 0x40;

// The recorder puts a TICK_MARK entry among the writes where a tick begins, so what precedes the
// first mark is the power-up. Without a mark the whole record is returned.
std::vector<PortWrite> writesBeforeFirstTick(const RecordingHardware& h) {
  std::vector<PortWrite> out;
  for (const PortWrite& w : h.writes) {
    if (w.port == TICK_MARK) break;
    out.push_back(w);
  }
  return out;
}

TEST(OutputDevices, SpeakerWrites32FirstThen33AtSilence) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_SPEAKER, 1, 1000);
  s.run(5);
  EXPECT_EQ(s.hardware.valuesAt(PORT_TIMER2), (std::vector<uint8_t>{32, 33, 33, 33, 33}));
}

// With rows of three ticks the third tick, ticks[2], is the one that reads a row. It must still
// write the speaker's timer exactly once, or the output would have a gap at each row.
TEST(OutputDevices, SpeakerRowTickRepeatsThePendingLevel) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_SPEAKER, 1, 3);
  s.hardware.clear();
  s.run(3);
  auto ticks = s.hardware.ticks();
  ASSERT_EQ(ticks.size(), 3u);
  EXPECT_EQ(ticks[2].size(), 1u);
  EXPECT_EQ(ticks[2][0].port, PORT_TIMER2);
}

// Tracks 1 and 2 both sound at 255, so the left port gets their mean, 255. Tracks 3 and 4 have no
// note, and the right port gets the silence level, 128.
TEST(OutputDevices, StereoPairWritesTracksOneAndTwoLeftThreeAndFourRight) {
  Song s;
  s.layout({{1, 4}});
  s.flatSample(0, 1000, 255, 0, 1000);
  s.set(1, 0, 1, note(C4, 0));
  s.set(1, 0, 2, note(C4, 0));
  s.start(KIND_STEREO_JDAC, 0, 1000);
  s.hardware.clear();
  s.run(1);
  auto ticks = s.hardware.ticks();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0], (std::vector<PortWrite>{{0x378, 255}, {0x278, 128}}));
}

// The DSP takes its bytes at base + 0x0C, so 0x220 becomes 0x22C, while a converter's port is kept
// as given.
TEST(OutputDevices, SelectOutputAddsTheDspWritePortForTheSoundBlaster) {
  Engine e(MemoryArena{1, 1000});
  e.selectOutput(KIND_SOUND_BLASTER, 0x220, 0);
  EXPECT_EQ(e.port1(), 0x22C);
  e.selectOutput(KIND_SOUND_BLASTER_386, 0x240, 0);
  EXPECT_EQ(e.port1(), 0x24C);
  e.selectOutput(KIND_JDAC, 0x378, 0);
  EXPECT_EQ(e.port1(), 0x378);
}

TEST(OutputDevices, PowerUpWritesOfEachKind) {
  struct Case {
    DeviceKind kind;
    std::vector<PortWrite> powerUp;
  };
  // Timer 0 gets the divisor 74, low byte first: 1193182 / 16000 = 74.57, cut to 74. The last
  // byte, 0x90, sets timer 2 to take single low bytes.
  const std::vector<PortWrite> timer = {{0x43, 0x34}, {0x40, 74}, {0x40, 0}, {0x43, 0x90}};
  auto with = [&](std::vector<PortWrite> device) {
    // The device's own writes come first and the timer's last, so the device is set up before the
    // faster ticks begin.
    device.insert(device.end(), timer.begin(), timer.end());
    return device;
  };
  for (const Case& c : {Case{KIND_SPEAKER, with({{0x61, 0x03}})}, Case{KIND_JDAC, with({})},
                        Case{KIND_SOUND_BLASTER, with({{0x22C, 0xD1}})}, Case{KIND_STEREO_JDAC, with({})},
                        Case{KIND_FM, with({{0x388, 0x04},
                                            {0x389, 0x00},
                                            {0x388, 0xB0},
                                            {0x389, 0x00},
                                            {0x388, 0x40},
                                            {0x389, 0x00},
                                            {0x388, 0xA0},
                                            {0x389, 0x80},
                                            {0x388, 0xB0},
                                            {0x389, 0x20}})}}) {
    Song s;
    s.layout({{1, 4}});
    s.start(c.kind);
    EXPECT_EQ(writesBeforeFirstTick(s.hardware), c.powerUp) << int(c.kind);
  }
}

TEST(OutputDevices, PowerDownWritesOfEachKind) {
  struct Case {
    DeviceKind kind;
    std::vector<PortWrite> powerDown;
  };
  // A divisor of 0 counts as 65536, which brings timer 0 back to about 18.2 ticks a second. 0xB6
  // sets timer 2 to low byte then high byte, so it must come before the speaker's two writes to
  // 0x42.
  const std::vector<PortWrite> timer = {{0x43, 0x34}, {0x40, 0}, {0x40, 0}, {0x43, 0xB6}};
  auto with = [&](std::vector<PortWrite> device) {
    device.insert(device.begin(), timer.begin(), timer.end());
    return device;
  };
  for (const Case& c : {Case{KIND_SPEAKER, with({{0x61, 0x00}, {0x42, 0x53}, {0x42, 0x05}})}, Case{KIND_JDAC, with({})},
                        Case{KIND_SOUND_BLASTER_386, with({{0x22C, 0xD3}, {0x22C, 0xD3}})},
                        Case{KIND_FM, with({{0x388, 0x08},
                                            {0x389, 0},
                                            {0x388, 0x40},
                                            {0x389, 0},
                                            {0x388, 0xA0},
                                            {0x389, 0},
                                            {0x388, 0xB0},
                                            {0x389, 0},
                                            {0x388, 0xC0},
                                            {0x389, 0}})}}) {
    Song s;
    s.layout({{1, 4}});
    s.start(c.kind, 1);
    s.run(10);
    s.hardware.clear();
    // Port 0x61 reads as 0x03, the speaker switched on. The other ports read as zero, which a DSP
    // status read takes as ready.
    s.hardware.answer = [](uint16_t port) -> uint8_t { return port == 0x61 ? 0x03 : 0x00; };
    s.engine.engineStop();
    EXPECT_EQ(s.hardware.writes, c.powerDown) << int(c.kind);
  }
}

TEST(OutputDevices, SoundBlasterTickWaitsForTheDspAndWritesDirectOutput) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_SOUND_BLASTER, 1, 1000);
  s.hardware.clear();
  s.run(1);
  auto ticks = s.hardware.ticks();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0], (std::vector<PortWrite>{{0x22C, 0x10}, {0x22C, 128}}));
  // One status read precedes each of the two bytes, the command 0x10 and its value; status and
  // data share port 0x22C.
  EXPECT_EQ(s.hardware.reads, (std::vector<uint16_t>{0x22C, 0x22C}));
}

// Bit 7 stays set, so the DSP never becomes ready. Each tick tries two bytes, polls
// STATUS_READ_LIMIT times for each and drops them; the ticks still run, but empty.
TEST(OutputDevices, ABusySoundBlasterCostsTheValueNotTheMachine) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_SOUND_BLASTER, 1, 1000);
  s.hardware.clear();
  s.hardware.answer = [](uint16_t) -> uint8_t { return 0x80; };
  EXPECT_EQ(s.run(3), 3u);
  EXPECT_EQ(s.hardware.ticks(), (std::vector<std::vector<PortWrite>>(3)));
  EXPECT_EQ(s.hardware.reads.size(), 3u * 2 * STATUS_READ_LIMIT);
}

// Four silent tracks add up to 4 × 128 = 512, and 512 / 16 = 32.
TEST(OutputDevices, FmTickSelectsTheTotalLevelAndWritesTheMixOver16) {
  Song s;
  s.layout({{1, 64}});
  s.start(KIND_FM, 1, 1000);
  s.hardware.clear();
  s.run(1);
  EXPECT_EQ(s.hardware.ticks()[0], (std::vector<PortWrite>{{0x388, 0x40}, {0x389, 32}}));
}

// Sound Blasters that answer a reset at some bases: DSP ready, then 0xAA after the reset.
struct SoundBlasters : RecordingHardware {
  std::vector<uint16_t> bases;
  void receive(std::span<const PortWrite> w) override {
    // Writing zero to base + 6 ends the reset pulse; only after that does a card report data
    // waiting.
    for (const PortWrite& x : w)
      for (uint16_t b : bases)
        if (x.port == b + 6 && x.value == 0) resetDone = true;
    RecordingHardware::receive(w);
  }
  uint8_t in(uint16_t port) override {
    for (uint16_t b : bases) {
      if (port == b + 12) return 0x00;
      if (port == b + 14) return resetDone ? 0x80 : 0x00;
      if (port == b + 10) return 0xAA;
      if (port == b + 6) return 0xFF;
    }
    // An empty address reads as 0xFF. Its status bits look set, but the data byte is not 0xAA, so
    // no card is found there.
    return 0xFF;
  }
  bool resetDone = false;
};

// The first case lists 0x240 before 0x220 and still expects 0x220: the engine's search order
// decides, not the list's. Zero means no card.
TEST(OutputDevices, FindSoundBlasterReturnsTheFirstThatAnswers) {
  struct Case {
    std::vector<uint16_t> bases;
    uint16_t found;
  };
  for (const Case& c : {Case{{0x240, 0x220}, 0x220}, Case{{0x260}, 0x260}, Case{{}, 0}}) {
    MemoryArena arena(1, 1000);
    Engine e(arena);
    SoundBlasters cards;
    cards.bases = c.bases;
    e.bus().attach(&cards);
    EXPECT_EQ(e.findSoundBlaster(), c.found);
  }
}

TEST(OutputDevices, FindSoundBlasterGivesUpOnACardAfterSixteenWrongAnswers) {
  MemoryArena arena(1, 1000);
  Engine e(arena);
  RecordingHardware h;
  h.answer = [](uint16_t port) -> uint8_t {
    return port == 0x22C ? 0x00 : port == 0x22E ? 0x80 : port == 0x22A ? 0x55 : 0xFF;
  };
  e.bus().attach(&h);
  EXPECT_EQ(e.findSoundBlaster(), 0);
  EXPECT_EQ(std::count(h.reads.begin(), h.reads.end(), uint16_t(0x22A)), 16);
}

}  // namespace
}  // namespace rux::test
