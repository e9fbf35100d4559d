/*
 * Checks what MidiPort sends, receives and waits for, on the MPU interface (device 13) and on the
 * Sound Blaster (device 17). The tests send bytes through a MidiRig, then look at what came out at
 * the far end, the recorder or the emulated Akai sampler. Waits are measured on the rig's stepping
 * clock, so no real time passes. The raw port writes are checked without the rig, with a log
 * attached straight to the engine's bus.
 */
#include "midi/midi_port.h"
#include "midi/akai_dump.h"

#include <gtest/gtest.h>

#include "midi_rig.h"

namespace rux::test {
namespace {

TEST(MidiPort, MpuWithoutAnyMidiSystemFailsAfterOneFourTickWait) {
  MidiRig rig(13, Peer::NONE);
  const uint32_t before = rig.clock.now;
  EXPECT_FALSE(rig.midi.makeMidiReady());
  EXPECT_FALSE(rig.midi.midiReady());
  // Reading now directly costs no tick, unlike biosTicks(). A second four-tick wait would bring
  // the difference to 8 or more.
  const uint32_t waited = rig.clock.now - before;
  EXPECT_GE(waited, 4u);
  EXPECT_LE(waited, 6u) << "the first failed wait ends the initialisation";
}

TEST(MidiPort, MpuInitialisesIntoUartModeOnce) {
  MidiRig rig(13);
  EXPECT_TRUE(rig.midi.makeMidiReady());
  EXPECT_TRUE(rig.midi.midiReady());
  rig.midi.sendByte(0xC0);
  rig.midi.sendByte(0x05);
  EXPECT_EQ(rig.recorder->sent, (std::vector<Bytes>{{0xC0, 0x05}}));
  EXPECT_TRUE(rig.midi.makeMidiReady()) << "ready stays set";
}

TEST(MidiPort, SoundBlasterPathWaitsForNothingAndInitialisesWithItsPollCommand) {
  MidiRig rig(17);
  const uint32_t before = rig.clock.now;
  EXPECT_TRUE(rig.midi.waitForStatus(0x331, 0x80));
  EXPECT_EQ(rig.clock.now, before) << "no status is read on the Sound Blaster path";
  EXPECT_TRUE(rig.midi.initialise());
  rig.midi.sendByte(0xC1);
  rig.midi.sendByte(0x09);
  EXPECT_EQ(rig.recorder->sent, (std::vector<Bytes>{{0xC1, 0x09}}));
}

// The port writes of one Send byte on the Sound Blaster path.
class WriteLog : public PortHardware {
 public:
  void receive(std::span<const PortWrite> w) override { writes.insert(writes.end(), w.begin(), w.end()); }
  // Ports read 0, so bit 7, the busy flag at a Sound Blaster's write port, is clear.
  uint8_t in(uint16_t) override { return 0x00; }
  std::vector<PortWrite> writes;
};

TEST(MidiPort, SoundBlasterSendWritesTheMidiCommandThenTheByte) {
  Module module;
  Engine engine(module.arena);
  WriteLog log;
  engine.bus().attach(&log);
  ConfigBlock config = ConfigBlock::shipped();
  config.setOutputDevice(17);
  config.setSbPort(0x240);
  SteppingClock clock;
  MidiPort midi(engine.bus(), engine.mutex(), clock, config);
  midi.sendByte(0x90);
  ASSERT_EQ(log.writes.size(), 2u);
  // The write port is the base plus 0x0C: 0x240 gives 0x24C. Command and data both go there, so
  // their order matters.
  EXPECT_EQ(log.writes[0].port, 0x24C);
  EXPECT_EQ(log.writes[0].value, 0x38);
  EXPECT_EQ(log.writes[1].port, 0x24C);
  EXPECT_EQ(log.writes[1].value, 0x90);
}

TEST(MidiPort, ReceiveGivesEveryByteAnd256WhenNothingCame) {
  MidiRig rig(13, Peer::AKAI);
  ASSERT_TRUE(rig.midi.makeMidiReady());
  // 256 lies outside the range of a byte, so it can't be mistaken for data.
  EXPECT_EQ(rig.midi.receiveByte(), MIDI_NOTHING_RECEIVED);
  for (uint8_t b : AKAI_REQUEST_B) rig.midi.sendByte(b);
  // The emulated sampler answers F0 47 ... F7, and 0x00 is in it as a byte.
  EXPECT_EQ(rig.midi.receiveByte(), 0xF0);
  EXPECT_EQ(rig.midi.receiveByte(), 0x47);
  EXPECT_EQ(rig.midi.receiveByte(), 0x00) << "a received 0 is 0, not nothing";
  // Three of the answer's 33 bytes have been read; the flush drops the other 30.
  rig.midi.flushInput();
  EXPECT_EQ(rig.midi.receiveByte(), MIDI_NOTHING_RECEIVED);
}

TEST(MidiPort, ReleaseResetsTheMpuOnlyWhenItWasUsed) {
  MidiRig unused(13);
  unused.midi.release();
  // The rig's factory sets recorder when it makes the port, so null shows that it did not run.
  EXPECT_EQ(unused.recorder, nullptr) << "no MIDI port was even opened";

  MidiRig used(13);
  ASSERT_TRUE(used.midi.makeMidiReady());
  used.midi.sendByte(0xC0);
  used.midi.sendByte(0x01);
  used.midi.release();
  // After the reset the interface is out of UART mode: data no longer goes out.
  used.midi.sendByte(0xC0);
  used.midi.sendByte(0x02);
  EXPECT_EQ(used.recorder->sent, (std::vector<Bytes>{{0xC0, 0x01}}));
  EXPECT_EQ(used.midi.receiveByte(), MIDI_NOTHING_RECEIVED) << "the reset's answer was flushed";
}

}  // namespace
}  // namespace rux::test
