/*
 * Plays port writes into PcHardware and checks what comes back from port reads, what a recording
 * MIDI port was sent and which audio frames result. Writes go through receive to the MPU or the
 * Sound Blaster; bytes pushed into the captured input queue come back through in. An MPU reset
 * opens the host port by itself, while the Sound Blaster MIDI tests must call connectMidi first.
 */
#include "platform/pc_hardware.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_port.h"

namespace rux {
namespace {

// A PcHardware wired to a recording host port (or to none).
struct Wired {
  explicit Wired(bool withMidi = true)
      : hardware([this, withMidi](MidiInputQueue& in) -> std::unique_ptr<HostMidiPort> {
          ++opens;
          input = &in;
          if (!withMidi) return nullptr;
          auto port = std::make_unique<RecordingPort>();
          // Ownership leaves with the return, so this bare pointer is good only while the hardware
          // keeps the port.
          host = port.get();
          return port;
        }) {}
  void out(uint16_t port, uint8_t value) {
    PortWrite w{port, value};
    hardware.receive({&w, 1});
  }
  void tick() { out(TICK_MARK, 0); }

  // Stands before the fields the callback fills: their initialisers run after this constructor and
  // would wipe anything a callback run inside it had stored.
  PcHardware hardware;
  RecordingPort* host = nullptr;
  MidiInputQueue* input = nullptr;
  int opens = 0;
};

TEST(PcHardware, MpuIsAbsentWithoutAHostPort) {
  Wired w(false);
  w.out(MPU_COMMAND_PORT, 0xFF);
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT), 0xFF);
  EXPECT_EQ(w.hardware.in(MPU_DATA_PORT), 0xFF);
  w.out(MPU_COMMAND_PORT, 0xFF);
  // With no port obtained, each reset asks the callback again, so two resets make two calls.
  EXPECT_EQ(w.opens, 2) << "a MIDI system started later is found at the next reset";
}

TEST(PcHardware, MpuAcknowledgesResetAndUartMode) {
  Wired w;
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT), 0xFF) << "not connected before the first reset";
  w.out(MPU_COMMAND_PORT, 0xFF);
  // Bit 7 clear means a byte waits, bit 6 clear that the port takes a write.
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT)&0xC0, 0x00) << "ready, and a byte waiting";
  EXPECT_EQ(w.hardware.in(MPU_DATA_PORT), 0xFE);
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT)&0xC0, 0x80) << "ready, nothing waiting";
  w.out(MPU_COMMAND_PORT, 0x3F);
  EXPECT_EQ(w.hardware.in(MPU_DATA_PORT), 0xFE);
  EXPECT_EQ(w.opens, 1);
}

TEST(PcHardware, MpuUartBytesGoOutAsMessagesAndInputIsRead) {
  Wired w;
  w.out(MPU_COMMAND_PORT, 0xFF);
  w.out(MPU_DATA_PORT, 0x90);  // before UART mode: not sent
  w.out(MPU_COMMAND_PORT, 0x3F);
  w.hardware.in(MPU_DATA_PORT);
  w.hardware.in(MPU_DATA_PORT);
  // 0xC0 takes one data byte and 0x90 two, so the five bytes make two messages.
  for (uint8_t b : {0xC0, 0x05, 0x90, 0x3C, 0x7F}) w.out(MPU_DATA_PORT, b);
  EXPECT_EQ(w.host->sent, (std::vector<Bytes>{{0xC0, 0x05}, {0x90, 0x3C, 0x7F}}));

  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT)&0x80, 0x80);
  const uint8_t answer[] = {0xF0, 0x00};
  w.input->push(answer);
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT)&0x80, 0x00);
  EXPECT_EQ(w.hardware.in(MPU_DATA_PORT), 0xF0);
  EXPECT_EQ(w.hardware.in(MPU_DATA_PORT), 0x00) << "a received 0 is a byte like any other";
  EXPECT_EQ(w.hardware.in(MPU_COMMAND_PORT)&0x80, 0x80);
}

TEST(PcHardware, SoundBlasterAnswersItsResetOnlyWhenPresent) {
  for (bool present : {false, true}) {
    Wired w;
    w.hardware.setSoundBlaster(0x220, present);
    w.out(0x226, 1);
    w.out(0x226, 0);
    EXPECT_EQ(w.hardware.in(0x22C) & 0x80, present ? 0x00 : 0x80);
    // An empty slot reads 0xFF and passes this check too; only the read of 0x22A tells the two
    // cases apart.
    EXPECT_EQ(w.hardware.in(0x22E) & 0x80, 0x80) << "the answer waits (or the slot floats)";
    EXPECT_EQ(w.hardware.in(0x22A), present ? 0xAA : 0xFF);
    // Another base is an empty slot.
    w.out(0x246, 1);
    w.out(0x246, 0);
    EXPECT_EQ(w.hardware.in(0x24C), 0xFF);
  }
}

TEST(PcHardware, SoundBlasterMidiBytesGoToTheHostAndSamplesToTheAudio) {
  Wired w;
  ASSERT_TRUE(w.hardware.connectMidi());
  w.hardware.audio().configure(KIND_SOUND_BLASTER, 0x22C, 0, 16000);
  w.hardware.setSoundBlaster(0x220, true);
  w.out(0x22C, 0xD1);  // speaker on
  w.out(0x22C, 0x10);
  w.out(0x22C, 0x38);  // a sample value that looks like the MIDI command
  w.tick();
  // Each MIDI byte needs its own 0x38 in front, so these four writes carry the single message C1
  // 07.
  for (uint8_t b : {0x38, 0xC1, 0x38, 0x07}) w.out(0x22C, b);
  w.out(0x22C, 0x10);
  w.out(0x22C, 0x90);
  w.tick();
  EXPECT_EQ(w.host->sent, (std::vector<Bytes>{{0xC1, 0x07}}));
  Bytes frames(2);
  // Two ticks give two frames, one for the sample written before each.
  ASSERT_EQ(w.hardware.audio().pullFrames(frames), 2u);
  EXPECT_EQ(frames, (Bytes{0x38, 0x90}));
}

TEST(PcHardware, SoundBlasterMidiInputAfterThePollCommand) {
  Wired w;
  ASSERT_TRUE(w.hardware.connectMidi());
  w.hardware.setSoundBlaster(0x220, true);
  const uint8_t byte[] = {0x42};
  w.input->push(byte);
  EXPECT_EQ(w.hardware.in(0x22E) & 0x80, 0x00) << "input is off until 0x30";
  // The byte pushed earlier is not lost while input is off: it can be read after this command.
  w.out(0x22C, 0x30);
  EXPECT_EQ(w.hardware.in(0x22E) & 0x80, 0x80);
  EXPECT_EQ(w.hardware.in(0x22A), 0x42);
}

TEST(PcHardware, WaitingForInputHandsOverAnUnfinishedExclusive) {
  Wired w;
  w.out(MPU_COMMAND_PORT, 0xFF);
  w.out(MPU_COMMAND_PORT, 0x3F);
  for (uint8_t b : {0xF0, 0x7E, 0x01}) w.out(MPU_DATA_PORT, b);
  EXPECT_TRUE(w.host->sent.empty());
  // No 0xF7 has ended the message, so it is held until this wait, which even at zero length sends
  // the bytes as they stand.
  w.hardware.awaitInput(std::chrono::microseconds(0));
  EXPECT_EQ(w.host->sent, (std::vector<Bytes>{{0xF0, 0x7E, 0x01}}));
}

}  // namespace
}  // namespace rux
