/*
 * Feeds port writes to AudioDevices and compares the 8-bit frames that come out. A test configures
 * one kind of device with its ports and a frame rate, passes a list of writes to receive, then
 * pulls the frames. In these lists time passes only at a MARK: the writes before it set the
 * device's state, and the mark turns that state into one frame. 128 is the silent centre level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio_devices.h"

namespace rux {
namespace {

constexpr PortWrite MARK{TICK_MARK, 0};

// Stereo frames come out interleaved, so the buffer needs frames times channels bytes. The count
// from pullFrames is dropped here: too few made frames show up only as held values.
std::vector<uint8_t> pull(AudioDevices& d, std::size_t frames) {
  std::vector<uint8_t> out(frames * std::size_t(d.channels()));
  d.pullFrames(out);
  return out;
}

TEST(AudioDevices, ConverterMakesOneFramePerTickAndHoldsOverRowTicks) {
  AudioDevices d;
  d.configure(KIND_JDAC, 0x378, 0, 16000);
  // The third mark has no write before it, so 20 repeats; 0x278 is not this device's port, so 99
  // never appears.
  const std::vector<PortWrite> w = {{0x378, 10}, MARK, {0x378, 20}, MARK, MARK, {0x278, 99}, {0x378, 30}, MARK};
  d.receive(w);
  EXPECT_EQ(d.framesReady(), 4u);
  EXPECT_EQ(pull(d, 4), (std::vector<uint8_t>{10, 20, 20, 30}));
}

TEST(AudioDevices, PullPastTheMadeFramesHoldsTheLastValue) {
  AudioDevices d;
  d.configure(KIND_JDAC, 0x378, 0, 16000);
  const std::vector<PortWrite> w = {{0x378, 77}, MARK};
  d.receive(w);
  std::vector<uint8_t> out(3);
  // The result counts the frames really made, 1, though all 3 bytes are filled.
  EXPECT_EQ(d.pullFrames(out), 1u);
  EXPECT_EQ(out, (std::vector<uint8_t>{77, 77, 77}));
  EXPECT_EQ(d.framesReady(), 0u);
}

TEST(AudioDevices, ConverterPairKeepsItsChannelsApart) {
  AudioDevices d;
  d.configure(KIND_STEREO_JDAC, 0x378, 0x278, 16000);
  // The second frame writes only 0x278, so the first channel keeps 255.
  const std::vector<PortWrite> w = {{0x378, 255}, {0x278, 128}, MARK, {0x278, 0}, MARK};
  d.receive(w);
  EXPECT_EQ(d.channels(), 2);
  EXPECT_EQ(pull(d, 2), (std::vector<uint8_t>{255, 128, 255, 0}));
}

TEST(AudioDevices, SpeakerPlaysPulseLengthsOnlyWhileSwitchedOn) {
  AudioDevices d;
  d.configure(KIND_SPEAKER, 0x42, 0, 16000);
  // Pulse lengths 0 to 63 spread over 0 to 255: 33 × 255 / 63 = 133.6 gives 134. Before 0x61 gets
  // 3, and after it gets 0, the frame is 128.
  const std::vector<PortWrite> w = {{0x42, 63}, MARK, {0x61, 0x03}, {0x42, 0},    MARK,         {0x42, 63}, MARK,
                                    {0x42, 33}, MARK, {0x61, 0x00}, {0x42, 0x53}, {0x42, 0x05}, MARK};
  d.receive(w);
  EXPECT_EQ(pull(d, 5), (std::vector<uint8_t>{128, 0, 255, 134, 128}));
  EXPECT_EQ(d.in(0x61), 0x00);
}

TEST(AudioDevices, SoundBlasterPlaysDirectOutputWhileItsSpeakerIsOn) {
  AudioDevices d;
  d.configure(KIND_SOUND_BLASTER, 0x22C, 0, 16000);
  EXPECT_EQ(d.in(0x22C) & 0x80, 0);
  // The 200 sent while the speaker is off is kept, and sounds once 0xD1 switches it on.
  const std::vector<PortWrite> w = {{0x22C, 0x10}, {0x22C, 200},  MARK, {0x22C, 0xD1}, MARK,
                                    {0x22C, 0x10}, {0x22C, 0xD3}, MARK, {0x22C, 0xD3}, MARK};
  d.receive(w);
  // The byte after 0x10 is data even when it looks like a command.
  EXPECT_EQ(pull(d, 4), (std::vector<uint8_t>{128, 200, 0xD3, 128}));
}

TEST(AudioDevices, FmToneIsAttenuatedByTheTotalLevel) {
  AudioDevices d;
  d.configure(KIND_FM, 0x388, 0x389, 1000);
  // Block 7, F-number 0x80: 6 × 128 Hz = 776.8 Hz at 1000 frames a second.
  auto reg = [](uint8_t r, uint8_t v) { return std::vector<PortWrite>{{0x388, r}, {0x389, v}}; };
  std::vector<PortWrite> w;
  for (auto part : {reg(0xA0, 0x80), reg(0x40, 0), reg(0xB0, 0x20 | (7 << 2))})
    w.insert(w.end(), part.begin(), part.end());
  for (int i = 0; i < 200; ++i) w.push_back(MARK);
  // Level 63 at 0.75 dB a step is about 47 dB down, leaving less than one step of a swing of 127.
  for (auto part : {reg(0x40, 63)}) w.insert(w.end(), part.begin(), part.end());
  for (int i = 0; i < 200; ++i) w.push_back(MARK);
  for (auto part : {reg(0xB0, 0)}) w.insert(w.end(), part.begin(), part.end());
  w.push_back(MARK);
  d.receive(w);
  auto frames = pull(d, 401);
  auto swing = [&](int from, int to) {
    int most = 0;
    for (int i = from; i < to; ++i) most = std::max(most, std::abs(int(frames[i]) - 128));
    return most;
  };
  EXPECT_GT(swing(0, 200), 120);
  EXPECT_LT(swing(200, 400), 2);
  // Frame 400 follows the key-off and is already at the centre, with no fading tail.
  EXPECT_EQ(frames[400], 128);
}

TEST(AudioDevices, ConfigureDropsWhatWasNotPulled) {
  AudioDevices d;
  d.configure(KIND_JDAC, 0x378, 0, 16000);
  const std::vector<PortWrite> w = {{0x378, 5}, MARK, MARK};
  d.receive(w);
  d.configure(KIND_JDAC, 0x378, 0, 16000);
  EXPECT_EQ(d.framesReady(), 0u);
  // The held value goes back to the centre too, so the old 5 cannot leak into the new setup.
  EXPECT_EQ(d.heldFrame()[0], 128);
}

}  // namespace
}  // namespace rux
