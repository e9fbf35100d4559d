/*
 * Runs whole sample dumps against an emulated Akai sampler and compares what it received, byte for
 * byte, with values worked out by hand. Most tests build a small song, call the dump on it, then
 * read the emulator's two records: its list of Akai messages, and its samples with their header
 * and blocks. The recording dialog shows which notices and messages the user would have seen. Loop
 * clamping and tuning are also tested directly, without a dump.
 */
#include "midi/akai_dump.h"

#include <gtest/gtest.h>

#include "midi_rig.h"
#include "recording_dialog.h"
#include "tests/support/song_builder.h"

namespace rux::test {
namespace {

// The looped sample's program expects root note 49 and fine tune 6 because of this rate, so a new
// value here changes those expectations too.
constexpr uint16_t IHERTZ = 8448;

// Puts a sample into a slot, its data packed below the arena's top.
void putSample(Module& module, int slot, const Bytes& data, uint8_t midiFlags, uint16_t loopStart = NO_LOOP,
               uint16_t loopEnd = NO_LOOP) {
  placeSample(module, slot, data, loopStart, loopEnd);
  module.samples[slot].midiFlags = midiFlags;
}

// The products wrap at 256, so neighbouring bytes differ and a shifted position shows up. The
// first three bytes are the middle, highest and lowest values, which test the block encoding at
// its limits; a shorter sample gets only as many of them as it has bytes.
Bytes ramp(std::size_t n) {
  Bytes data(n);
  for (std::size_t i = 0; i < n; ++i) data[i] = uint8_t(i * 7);
  const uint8_t edges[] = {0x80, 0xFF, 0x00};
  for (std::size_t i = 0; i < n && i < 3; ++i) data[i] = edges[i];
  return data;
}

// The song of the sampler examples: slot 0 (channel 10, sampler sample 5) 100 bytes without
// a loop; slot 4 (channel 3, sample 7) 1000 bytes looped from 200 to 500; and slots that are
// not sent: unmarked, without a channel, one byte long.
struct AkaiSong {
  // In the flags, 0x40 is the mark for sending and the low four bits are the channel: 0x4A is
  // marked for channel 10, 0x43 for channel 3. 0x0A lacks the mark, 0xCA adds bit 0x80 and so has
  // no channel. The channel picks the entry of midiPrograms that gives the sampler's sample
  // number.
  explicit AkaiSong(uint8_t outputDevice = 14) : rig(outputDevice, Peer::AKAI) {
    rig.module.midiPrograms[10] = 5;
    rig.module.midiPrograms[3] = 7;
    putSample(rig.module, 0, ramp(100), 0x4A);
    putSample(rig.module, 1, ramp(50), 0x0A);
    putSample(rig.module, 2, ramp(50), 0xCA);
    putSample(rig.module, 3, ramp(1), 0x40);
    putSample(rig.module, 4, ramp(1000), 0x43, 200, 500);
  }
  bool dump(bool playOnly = false) { return akaiDump({rig.midi, rig.module, IHERTZ, playOnly, dialog}); }

  MidiRig rig;
  RecordingDialog dialog;
};

// Both ends are included.
uint8_t xorOf(const Bytes& b, std::size_t from, std::size_t to) {
  uint8_t x = 0;
  for (std::size_t i = from; i <= to; ++i) x ^= b[i];
  return x;
}

TEST(AkaiDump, SendsTheRequestsSettingsAndEveryMarkedSample) {
  AkaiSong song;
  ASSERT_TRUE(song.dump());
  const EmulatedAkai& akai = *song.rig.akai;
  ASSERT_EQ(akai.akaiMessages.size(), 5u) << "request A, request B, settings, two programs";
  EXPECT_EQ(akai.akaiMessages[0], Bytes(AKAI_REQUEST_A.begin(), AKAI_REQUEST_A.end()));
  EXPECT_EQ(akai.akaiMessages[1], Bytes(AKAI_REQUEST_B.begin(), AKAI_REQUEST_B.end()));

  // The settings sent are the sampler's own answer to request B with nine bytes replaced; the
  // other bytes must come back as they were received.
  Bytes settings = EmulatedAkai::answerToRequestB();
  for (auto [at, value] : std::vector<std::pair<int, uint8_t>>{
           {2, 0}, {7, 0}, {9, 3}, {11, 0}, {13, 64}, {14, 0}, {15, 12}, {17, 127}, {18, 1}})
    settings[at] = value;
  // This has to follow the replacements, since the checksum covers bytes 7 to 30 and most of the
  // replaced bytes lie there.
  settings[31] = xorOf(settings, 7, 30);
  EXPECT_EQ(akai.akaiMessages[2], settings);

  ASSERT_EQ(akai.samples.size(), 2u);
  EXPECT_EQ(song.dialog.notices, (std::vector<std::string>{"Sending samples to Akai..."}));
  EXPECT_EQ(song.dialog.openNotices, 0);
  EXPECT_TRUE(song.dialog.messages.empty());
}

TEST(AkaiDump, HundredBytesWithoutLoopGoAsTwoBlocks) {
  AkaiSong song;
  ASSERT_TRUE(song.dump());
  const EmulatedAkai::Sample& s = song.rig.akai->samples[0];
  // The length, loop start and loop end are each three groups of 7 bits, lowest first. Without a
  // loop, both loop points equal the length, here 100.
  EXPECT_EQ(s.header, (Bytes{0xF0, 0x7E, 0x01, 5, 0x00, 0x0C, 0x31, 0x63, 0x07, 100, 0, 0, 100, 0, 0, 100, 0, 0, 0}));
  ASSERT_EQ(s.blocks.size(), 2u);
  EXPECT_TRUE(s.ended);
  const Bytes& first = s.blocks[0];
  EXPECT_EQ(first[0], 0);
  // Each sample byte b becomes the pair (b >> 5) + 60 and (b & 31) * 4: 0xFF gives 7 + 60 = 67 and
  // 31 * 4 = 124.
  EXPECT_EQ(Bytes(first.begin() + 1, first.begin() + 7), (Bytes{64, 0, 67, 124, 60, 0})) << "bytes 0x80, 0xFF, 0x00";
  EXPECT_EQ(first[121], xorOf(first, 1, 120));
  const Bytes& second = s.blocks[1];
  EXPECT_EQ(second[0], 1) << "blocks are numbered from 0 for each sample";
  // A block holds 60 sample bytes, so the second starts with byte 60: 420 wraps to 164, which is
  // sent as 65 and 16.
  const uint8_t b60 = uint8_t(60 * 7);
  EXPECT_EQ(second[1], (b60 >> 5) + 60);
  EXPECT_EQ(second[2], (b60 & 31) * 4);
  // Only 40 bytes are left for the second block; its other 20 places are filled with the pair 124,
  // 0.
  for (int k = 40; k < 60; ++k) {
    EXPECT_EQ(second[1 + 2 * k], 124) << "position " << 60 + k;
    EXPECT_EQ(second[2 + 2 * k], 0);
  }
  EXPECT_EQ(second[121], xorOf(second, 1, 120));

  // Messages 0 to 2 are the two requests and the settings, so the programs start at 3, in the
  // order of the samples sent.
  const Bytes& program = song.rig.akai->akaiMessages[3];
  ASSERT_EQ(program.size(), AKAI_PROGRAM_BYTES);
  EXPECT_EQ(program[5], 5);
  EXPECT_EQ(program[265], 1) << "S = E: no loop";
  EXPECT_EQ(Bytes(program.begin() + 275, program.begin() + 283), (Bytes{100, 0, 0, 0, 100, 0, 0, 0}));
}

TEST(AkaiDump, LoopedSampleIsSentUpToItsLoopEnd) {
  AkaiSong song;
  ASSERT_TRUE(song.dump());
  const EmulatedAkai::Sample& s = song.rig.akai->samples[1];
  // E = 500 = 116 + 3 × 128, S = 200 = 72 + 1 × 128.
  EXPECT_EQ(s.header, (Bytes{0xF0, 0x7E, 0x01, 7, 0x00, 0x0C, 0x31, 0x63, 0x07, 116, 3, 0, 72, 1, 0, 116, 3, 0, 0}));
  // 500 bytes at 60 a block make eight full blocks and one with 20 bytes; the 500 bytes after the
  // loop end are not sent.
  ASSERT_EQ(s.blocks.size(), 9u);
  const Bytes& ninth = s.blocks[8];
  EXPECT_EQ(ninth[0], 8);
  for (int k = 20; k < 60; ++k) EXPECT_EQ(ninth[1 + 2 * k], 124) << "position " << 480 + k;
  // Data can never give 124 here, as the first byte of an encoded pair lies between 60 and 67.
  EXPECT_NE(ninth[1 + 2 * 19], 124) << "position 499 is data";

  const Bytes& program = song.rig.akai->akaiMessages[4];
  ASSERT_EQ(program.size(), AKAI_PROGRAM_BYTES);
  EXPECT_EQ(program[5], 7);
  EXPECT_EQ(program[265], 2) << "S < E: looped";
  // E = 500 = 0x01F4 and S = 200 = 0x00C8 in byte pairs: low 7 bits, top bit, for each byte.
  EXPECT_EQ(Bytes(program.begin() + 275, program.begin() + 283), (Bytes{0x74, 1, 1, 0, 0x48, 1, 0, 0}));
  EXPECT_EQ(program[299], 6) << "IHertz 8448: fine tune 6";
  EXPECT_EQ(program[300], 0);
  EXPECT_EQ(program[303], 49) << "root note 49";
  EXPECT_EQ(program[317], xorOf(program, 7, 316));
  EXPECT_EQ(program[318], 0xF7);
}

TEST(AkaiDump, TheSoundBlasterMidiPortCarriesTheSameDump) {
  AkaiSong mpu(14), soundBlaster(18);
  ASSERT_TRUE(mpu.dump());
  ASSERT_TRUE(soundBlaster.dump());
  // This covers requests, settings and programs; sample headers and blocks are recorded apart, so
  // the loop below compares them.
  EXPECT_EQ(soundBlaster.rig.akai->akaiMessages, mpu.rig.akai->akaiMessages);
  ASSERT_EQ(soundBlaster.rig.akai->samples.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(soundBlaster.rig.akai->samples[i].header, mpu.rig.akai->samples[i].header);
    EXPECT_EQ(soundBlaster.rig.akai->samples[i].blocks, mpu.rig.akai->samples[i].blocks);
  }
}

TEST(AkaiDump, LoopEndBeyondTheLengthGivesTheLength) {
  SampleSlot slot;
  slot.length = 300;
  slot.loopStart = 10;
  slot.loopEnd = 400;
  const AkaiLoop loop = akaiLoopOf(slot);
  EXPECT_EQ(loop.start, 10u);
  EXPECT_EQ(loop.end, 300u);
}

struct TuningCase {
  uint16_t iHertz;
  uint8_t root;
  // Unsigned, so a fine tune of -2 would appear as 254.
  uint8_t fine;
};

TEST(AkaiDump, TuningFindsTheNearestRateAndTheFineTune) {
  for (const TuningCase& c :
       {TuningCase{8448, 49, 6}, TuningCase{7849, 48, 0}, TuningCase{16000, 60, 7}, TuningCase{10400, 53, 254},
        TuningCase{3000, 36, 251}, TuningCase{44100, 76, 7}, TuningCase{20, 36, 0}}) {
    const AkaiTuning t = akaiTuning(c.iHertz);
    EXPECT_EQ(t.rootNote, c.root) << c.iHertz;
    EXPECT_EQ(t.fineTune, c.fine) << c.iHertz;
  }
}

struct Refusal {
  const char* what;
  void (*arrange)(EmulatedAkai&);
  const char* message;  // nullptr: none
};

TEST(AkaiDump, EveryRefusalEndsTheDump) {
  const Refusal refusals[] = {
      {"no answer to request B", [](EmulatedAkai& a) { a.silentToRequestB = true; }, nullptr},
      {"a short answer", [](EmulatedAkai& a) { a.shortAnswer = true; }, nullptr},
      {"first header refused", [](EmulatedAkai& a) { a.refuseHeader = 0; }, "Akai does not acknowledge sample header!"},
      {"second header refused", [](EmulatedAkai& a) { a.refuseHeader = 1; },
       "Akai does not acknowledge sample header!"},
      {"a block refused", [](EmulatedAkai& a) { a.refuseBlock = 1; }, "Akai does not acknowledge sample block!"},
  };
  for (const Refusal& r : refusals) {
    for (bool playOnly : {false, true}) {
      AkaiSong song;
      // Done before the fault is arranged, so that a failed dump comes from that fault and not
      // from starting the interface.
      ASSERT_TRUE(song.rig.midi.makeMidiReady());
      r.arrange(*song.rig.akai);
      EXPECT_FALSE(song.dump(playOnly)) << r.what;
      EXPECT_EQ(song.dialog.openNotices, 0) << r.what;
      std::vector<std::string> expected;
      // A play-only dump fails just the same but says nothing, and the first two faults are silent
      // in either mode.
      if (r.message && !playOnly) expected.push_back(r.message);
      EXPECT_EQ(song.dialog.messages, expected) << r.what;
      if (playOnly) {
        EXPECT_TRUE(song.dialog.notices.empty()) << r.what;
      }
    }
  }
}

TEST(AkaiDump, NoInterfaceNoDump) {
  MidiRig rig(14, Peer::NONE);
  RecordingDialog dialog;
  EXPECT_FALSE(akaiDump({rig.midi, rig.module, IHERTZ, false, dialog}));
  EXPECT_TRUE(dialog.notices.empty());
}

}  // namespace
}  // namespace rux::test
