/*
 * Feeds MIDI bytes one at a time to a MidiStream and compares the messages that reach a recording
 * port. The table covers how bytes are grouped into messages, and the two tests after it cover
 * system exclusives that go out before they are complete.
 */
#include "platform/midi_stream.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_port.h"

namespace rux {
namespace {

struct StreamCase {
  const char* what;
  Bytes bytes;
  std::vector<Bytes> messages;
};

class MidiStreamCases : public ::testing::TestWithParam<StreamCase> {};

TEST_P(MidiStreamCases, HandsOverWholeMessages) {
  RecordingPort port;
  MidiStream stream;
  // The port is handed in with each byte, so a message goes out during the put that completes it.
  // Bytes of an unfinished one stay in the stream.
  for (uint8_t b : GetParam().bytes) stream.put(b, port);
  EXPECT_EQ(port.sent, GetParam().messages) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, MidiStreamCases,
    ::testing::Values(
        StreamCase{"note-on", {0x90, 60, 127}, {{0x90, 60, 127}}},
        StreamCase{"program change takes one data byte", {0xC3, 5, 0xC4, 6}, {{0xC3, 5}, {0xC4, 6}}},
        StreamCase{"running status", {0x91, 60, 100, 62, 0}, {{0x91, 60, 100}, {0x91, 62, 0}}},
        StreamCase{"controller", {0xB2, 7, 100}, {{0xB2, 7, 100}}},
        StreamCase{"unfinished message waits", {0x90, 60}, {}},
        StreamCase{"data without status is dropped", {60, 100, 0x90, 1, 2}, {{0x90, 1, 2}}},
        StreamCase{"real-time byte inside a message", {0x90, 60, 0xF8, 100}, {{0xF8}, {0x90, 60, 100}}},
        StreamCase{"system exclusive", {0xF0, 0x47, 0x00, 0xF7}, {{0xF0, 0x47, 0x00, 0xF7}}},
        StreamCase{"exclusive ended by a status", {0xF0, 1, 2, 0x90, 60, 1}, {{0xF0, 1, 2}, {0x90, 60, 1}}},
        StreamCase{"no running status after exclusive", {0x90, 1, 2, 0xF0, 0xF7, 3, 4}, {{0x90, 1, 2}, {0xF0, 0xF7}}},
        StreamCase{"stray end of exclusive", {0xF7, 0xC0, 1}, {{0xC0, 1}}}));

TEST(MidiStream, LongExclusiveGoesInPieces) {
  RecordingPort port;
  MidiStream stream;
  stream.put(0xF0, port);
  // The mask keeps the values below 0x80: a byte with the top bit set is a status and would end
  // the exclusive.
  for (int i = 0; i < 300; ++i) stream.put(uint8_t(i & 0x7F), port);
  stream.put(0xF7, port);
  ASSERT_EQ(port.sent.size(), 2u);
  EXPECT_EQ(port.sent[0].size(), MidiStream::EXCLUSIVE_PIECE);
  // 300 data bytes with the 0xF0 and the 0xF7 make 302, so nothing is lost or doubled where the
  // pieces meet.
  EXPECT_EQ(port.sent[0].size() + port.sent[1].size(), 302u);
  EXPECT_EQ(port.sent[1].back(), 0xF7);
}

TEST(MidiStream, WaitingForAnAnswerHandsOverTheExclusiveSoFar) {
  RecordingPort port;
  MidiStream stream;
  for (uint8_t b : {0xF0, 0x7E, 0x01}) stream.put(b, port);
  stream.flushExclusive(port);
  // The flush does not end the exclusive: these bytes go out as its continuation, without a second
  // 0xF0.
  stream.put(0x05, port);
  stream.put(0xF7, port);
  stream.flushExclusive(port);  // nothing left
  EXPECT_EQ(port.sent, (std::vector<Bytes>{{0xF0, 0x7E, 0x01}, {0x05, 0xF7}}));
}

}  // namespace
}  // namespace rux
