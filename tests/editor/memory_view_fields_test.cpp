/*
 * Checks the text of a line in the memory view and the typing of its fields. typeKeys() feeds keys
 * one by one to memoryViewType(), which changes the slot and moves the cursor; a refused key
 * leaves both as they were. Cursor column c stands on character c + 3 of the line: 1 to 12 are the
 * name, 25 to 27 the volume, 43 the Akai mark, 44 and 45 the channel, 48 to 50 the note.
 */
#include "editor/memory_view_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace rux {
namespace {

// Types the keys at the cursor, which starts at column.
MemoryViewCursor typeKeys(SampleSlot& slot, int column, const std::string& keys) {
  MemoryViewCursor cursor;
  cursor.column = column;
  // Through unsigned char, so that a character above 127 does not arrive as a negative number.
  for (char key : keys) memoryViewType(slot, cursor, static_cast<unsigned char>(key));
  return cursor;
}

// The line's text begins at column 17, so the channel at column 64 is at index 47.
std::string channelText(const SampleSlot& slot) { return memoryViewLine(slot, 0).substr(64 - 17, 2); }

TEST(MemoryView, LineColumns) {
  SampleSlot slot;
  slot.name.assign("KICK.SMP");
  slot.length = 4660;
  slot.volume = 85;
  // The channel is stored from 0 and shown from 1, so 4 reads as 05.
  slot.midiFlags = 4;
  std::string line = memoryViewLine(slot, 0x1A);
  EXPECT_EQ(line, "1A: KICK.SMP        04660B  085%  ----- -----  05  ---");
  ASSERT_EQ(line.size(), 70u - 17u + 1u);
  slot.loopStart = 12;
  slot.loopEnd = 4000;
  slot.midiFlags = MIDI_AKAI_MARK | MIDI_NO_CHANNEL | 3;
  // The high digit is the octave and the low one the semitone from C, so 0x51 is C# in octave 5.
  slot.midiNote = 0x51;
  line = memoryViewLine(slot, 3);
  EXPECT_EQ(line.substr(51 - 17), "00012 04000 *--  C#5");
}

TEST(MemoryView, VolumeDigits) {
  struct Case {
    int volume, column;
    std::string keys;
    int want, wantColumn;
  } cases[] = {
      {100, 25, "2", 200, 26}, {100, 25, "3", 100, 25},  // 300 is refused
      {100, 27, "5", 105, 43}, {255, 26, "6", 255, 26}, {0, 25, "255", 255, 43}, {100, 26, "x", 100, 26},
  };
  for (const Case& c : cases) {
    // A digit replaces the one under the cursor, and the result must stay within 255 at every key:
    // "255" typed over 000 passes through 200 and 250. After the last digit the cursor jumps to
    // column 43.
    SampleSlot slot;
    slot.volume = uint8_t(c.volume);
    MemoryViewCursor cursor = typeKeys(slot, c.column, c.keys);
    EXPECT_EQ(slot.volume, c.want) << c.volume << " " << c.keys;
    EXPECT_EQ(cursor.column, c.wantColumn) << c.volume << " " << c.keys;
  }
}

TEST(MemoryView, MidiChannel) {
  struct Case {
    uint8_t flags;
    int column;
    std::string keys;
    std::string want;
    int wantColumn;
  } cases[] = {
      {MIDI_NO_CHANNEL | 4, 44, "1", "10", 45},  // "--", '1' in the tens: channel 10, MIDI on
      {MIDI_NO_CHANNEL | 4, 44, "0", "--", 44},  // channel 0 is refused
      {15, 44, "2", "16", 44},                   // 26 is refused
      {15, 45, "0", "10", 48},
      {4, 44, "-", "--", 48},                    // no MIDI: on to the note
      {MIDI_NO_CHANNEL | 4, 45, "-", "05", 48},  // '-' again: back to channel 5
      {MIDI_NO_CHANNEL | 4, 44, "-", "05", 45},
      {MIDI_NO_CHANNEL | 2, 45, "7", "07", 48},
      {0, 44, "a", "01", 44},
  };
  for (const Case& c : cases) {
    SampleSlot slot;
    // MIDI_NO_CHANNEL is a bit beside the channel number, so '-' only hides the number and a
    // second '-' brings it back.
    slot.midiFlags = c.flags;
    MemoryViewCursor cursor = typeKeys(slot, c.column, c.keys);
    EXPECT_EQ(channelText(slot), c.want) << int(c.flags) << " " << c.keys;
    EXPECT_EQ(cursor.column, c.wantColumn) << int(c.flags) << " " << c.keys;
  }
}

TEST(MemoryView, ChannelKeepsTheAkaiMarkAndOtherBits) {
  SampleSlot slot;
  slot.midiFlags = MIDI_AKAI_MARK | 0x30 | 4;
  // A 2 in the ones place turns channel 05 into 02, stored as 1; the bits around the number must
  // survive.
  typeKeys(slot, 45, "2");
  EXPECT_EQ(slot.midiFlags, MIDI_AKAI_MARK | 0x30 | 1);
  // Column 43 is a switch: a key there flips the mark, whichever of 'x' or 'q' is typed.
  typeKeys(slot, 43, "x");
  EXPECT_EQ(slot.midiFlags, 0x30 | 1);
}

TEST(MemoryView, MidiNote) {
  struct Case {
    uint8_t note;
    std::string keys;
    std::string want;
    int wantColumn;
  } cases[] = {
      {0, "e", "E 4", 49},    {0, "E#", "E 4", 49},   {0, "f#", "F#4", 50},   {0x40, "c#", "C#4", 50},
      {0x41, " ", "C 4", 50}, {0x43, " ", "D 4", 50}, {0x46, " ", "F 4", 50}, {0x4B, " ", "B 4", 50},
      {0x44, "#", "E 4", 48}, {0x49, "7", "A 7", 1},  {0x49, "-", "---", 1},  {0, "#", "---", 48},
      {0, "5", "---", 48},    {0x32, "b", "B 3", 49}, {0x32, "0", "D 3", 48}, {0x32, "x", "D 3", 48},
  };
  for (const Case& c : cases) {
    SampleSlot slot;
    // A letter keeps the octave of the old note, or takes 4 when there was none: 'b' over 0x32
    // gives B 3. '#' is refused on E and without a note, a blank takes a sharp away, a digit sets
    // the octave, and '-' clears the note.
    slot.midiNote = c.note;
    MemoryViewCursor cursor = typeKeys(slot, 48, c.keys);
    EXPECT_EQ(midiNoteText(slot.midiNote), c.want) << int(c.note) << " " << c.keys;
    EXPECT_EQ(cursor.column, c.wantColumn) << int(c.note) << " " << c.keys;
  }
}

TEST(MemoryView, NameAndAkaiMark) {
  SampleSlot slot;
  // Typing starts at column 11 of an empty name, so the ten places before it must be filled with
  // blanks.
  MemoryViewCursor cursor = typeKeys(slot, 11, "ab");
  EXPECT_EQ(slot.name.str(), "          ab");
  EXPECT_EQ(cursor.column, 25);
  typeKeys(slot, 1, "*,");  // not among the view's keys
  EXPECT_EQ(slot.name.str(), "          ab");
  cursor = typeKeys(slot, 43, "q");
  EXPECT_TRUE(slot.midiFlags & MIDI_AKAI_MARK);
  EXPECT_EQ(cursor.column, 44);
}

TEST(MemoryView, CursorMovesSkipTheGaps) {
  MemoryViewCursor cursor;
  std::vector<int> right;
  // There are 21 stops, so 24 moves go once past the wrap from column 50 to column 1.
  for (int i = 0; i < 24; ++i) {
    memoryViewRight(cursor);
    right.push_back(cursor.column);
  }
  EXPECT_EQ(right,
            (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 25, 26, 27, 43, 44, 45, 48, 49, 50, 1, 2, 3, 4}));
  std::vector<int> left;
  cursor.column = 1;
  for (int i = 0; i < 9; ++i) {
    memoryViewLeft(cursor);
    left.push_back(cursor.column);
  }
  EXPECT_EQ(left, (std::vector<int>{50, 49, 48, 45, 44, 43, 27, 26, 25}));
  memoryViewLeft(cursor);
  EXPECT_EQ(cursor.column, 12);
  memoryViewUp(cursor);
  EXPECT_EQ(cursor.line, 32);
  memoryViewDown(cursor);
  EXPECT_EQ(cursor.line, 1);
  cursor.line = 32;
  memoryViewEnter(cursor);
  EXPECT_EQ(cursor.line, 1);
  EXPECT_EQ(cursor.column, 1);
}

}  // namespace
}  // namespace rux
