/*
 * Checks the song's data model at the level of bytes and paragraphs of 16 bytes. In the arena,
 * patterns are packed upwards from the bottom and sample blocks downwards from the top, with the
 * free memory between them. The other tests pin down the packed note event, the fixed offsets of
 * the configuration block and the conversions to and from code page 437. Tests build their own
 * objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "model/arena_layout.h"
#include "model/config_block.h"
#include "model/cp437.h"
#include "model/module.h"

namespace rux {
namespace {

TEST(EmptyModule, PatternsAndSlotsArePackedAndFreeMemoryFollows) {
  Module m(1, 2000);
  // The 289 paragraphs are one for each of the 256 empty patterns, one for each of the 32 empty
  // sample slots, and the spare one behind the last pattern.
  EXPECT_EQ(m.freeParagraphs(), 2000 - 1 - 289);
  for (int p = 0; p < PATTERNS; ++p) {
    EXPECT_EQ(m.patterns[p].segment, 1 + p);
    EXPECT_EQ(m.patterns[p].rows, 0);
    // A pattern with no rows still owns one paragraph, its end row, which is why the segments
    // above differ by one.
    EXPECT_EQ(m.event(p, 0, 3), END_EVENT);
  }
  EXPECT_EQ(m.patterns[0].name.str(), "End       ");
  EXPECT_TRUE(m.patterns[7].name.blank());
  for (int i = 0; i < SAMPLE_SLOTS; ++i) {
    // Slots go down from the top: slot 0 lies at 1999 and slot 31 at 1968.
    EXPECT_EQ(m.samples[i].segment, 2000 - 1 - i);
    EXPECT_EQ(m.samples[i].midiFlags, i & 15);
    EXPECT_EQ(m.samples[i].loopStart, NO_LOOP);
    EXPECT_EQ(m.samples[i].volume, 100);
  }
  EXPECT_EQ(m.orderList[1], 1);
  EXPECT_EQ(m.orderList[2], 0);
  EXPECT_EQ(m.header.name.str(), "Noname                          ");
  EXPECT_EQ(m.header.tempoWhole, 120);
  EXPECT_EQ(m.spareParagraph(), 1 + 255 + 1);
}

TEST(EmptyModule, DefaultArenaFillsTheSixDigitReadout) {
  Module m;
  // That is 62499 paragraphs. One more would make 1000000 bytes, which needs a seventh digit.
  EXPECT_EQ(m.freeParagraphs() * 16, 999984);
}

TEST(SampleSlot, BlockSizes) {
  SampleSlot s;
  s.length = 16;
  // A block takes length / 16 + 1 paragraphs, so at least one byte follows the data: 15 bytes fit
  // in one paragraph, 16 need two.
  EXPECT_EQ(s.blockParagraphs(), 2u);
  s.length = 0;
  EXPECT_EQ(s.blockParagraphs(), 1u);
  s.length = 15;
  EXPECT_EQ(s.blockParagraphs(), 1u);
}

TEST(NoteEvent, FieldsOfTheEncoding) {
  NoteEvent e = NoteEvent::fromBytes(std::array<uint8_t, 4>{0x31, 0x25, 0x83, 0x10}.data());
  EXPECT_EQ(e.note(), 0x31);
  EXPECT_EQ(e.sample(), 5);
  // The volume is split over two bytes: the top three bits of 0x25 give 1 and the high nibble of
  // 0x83 gives 64, together 65. The low five bits of 0x25 are the sample, the low nibble of 0x83
  // the effect.
  EXPECT_EQ(e.volume(), 65);
  EXPECT_EQ(e.effect(), 3);
  EXPECT_EQ(e.parameter(), 0x10);
  e.setVolume(64);
  EXPECT_EQ(e.bytes[1], 0x05);
  EXPECT_EQ(e.bytes[2], 0x83);
  // Sample and low volume bits share a byte, so setting the largest sample number must leave the
  // volume alone.
  e.setSample(0x1F);
  EXPECT_EQ(e.volume(), 64);
  EXPECT_EQ(e.sample(), 0x1F);
}

TEST(Arena, AccessOutsideTheArenaIsRefused) {
  MemoryArena a(10, 600);
  // Paragraph 600 still belongs to the arena, so valid bytes run from 160 to 9615. span gives the
  // whole range or nothing, while spanUpTo cuts it at the end: from 9608, 8 bytes are left.
  EXPECT_TRUE(a.span(10 * 16, 16).size() == 16);
  EXPECT_TRUE(a.span(9 * 16, 16).empty());
  EXPECT_TRUE(a.span(600 * 16, 17).empty());
  EXPECT_EQ(a.span(600 * 16, 16).size(), 16u);
  EXPECT_EQ(a.spanUpTo(600 * 16 + 8, 100).size(), 8u);
  a.setByte(5, 7);
  // The write outside was dropped, and reading there gives 0.
  EXPECT_EQ(a.byte(5), 0);
  // In 32 bits this end wraps round to 0x10, so comparing just the end with the top would let it
  // pass.
  EXPECT_TRUE(a.span(0xFFFFFFF0u, 0x20).empty());
}

TEST(Arena, GrowingAPatternRaisesTheLaterOnesAndTakesFreeMemory) {
  Module m(1, 3000);
  // After pattern 3 grows by 2 rows, patterns 4..255 start 2 paragraphs higher.
  ASSERT_TRUE(growPattern(m, 3, 0, 2));
  EXPECT_EQ(m.patterns[3].rows, 2);
  for (int p = 4; p < PATTERNS; ++p) EXPECT_EQ(m.patterns[p].segment, 1 + p + 2) << "pattern " << p;
  EXPECT_EQ(m.freeParagraphs(), 3000 - 1 - 289 - 2);
  EXPECT_EQ(packedLayoutFault(m), "");
}

TEST(ConfigBlock, ShippedValuesAtTheirOffsets) {
  ConfigBlock c = ConfigBlock::shipped();
  auto raw = c.raw();
  ASSERT_EQ(raw.size(), 488u);
  // The block opens with a length byte, 7, and then the seven characters of its mark.
  EXPECT_EQ(raw[0], 7);
  EXPECT_EQ(std::string(raw.begin() + 1, raw.begin() + 8), "cFgReC>");
  EXPECT_EQ(raw[8] | raw[9] << 8, 10026);
  EXPECT_EQ(raw[10] | raw[11] << 8, 8448);
  EXPECT_EQ(raw[12] | raw[13] << 8, 0xB800);
  EXPECT_EQ(raw[14], 0);
  EXPECT_EQ(raw[15] | raw[16] << 8, 0x220);
  const char* extensions[] = {".RXM", ".RXS", ".*", ".RXP", ".STM", ".MOD", ".MTM"};
  for (int slot = 0; slot < DIR_SLOTS; ++slot) {
    // A slot takes 58 bytes from offset 17, beginning with the length of its directory text; 7
    // slots end at 423.
    EXPECT_EQ(raw[17 + 58 * slot], 0);
    EXPECT_EQ(c.extension(slot), extensions[slot]);
  }
  // Offset 53 in a slot is the length of its extension: slot 2 holds \".*\", so 2.
  EXPECT_EQ(raw[17 + 58 * 2 + 53], 2);
  EXPECT_EQ(raw[423], 0x1F);
  EXPECT_EQ(raw[424], 0x4E);
  EXPECT_EQ(raw[446], 0x3F);
  for (int i = 447; i < 487; ++i) EXPECT_EQ(raw[i], 0);
  EXPECT_EQ(raw[487], '<');
}

TEST(ConfigBlock, ShorterDirectoryKeepsTheOldTextBehindItsLength) {
  ConfigBlock c = ConfigBlock::shipped();
  c.setDirectory(DIR_SONGS, "C:\\SONGS\\");
  c.setDirectory(DIR_SONGS, "A:\\");
  EXPECT_EQ(c.directory(DIR_SONGS), "A:\\");
  // The songs slot starts at 17 + 58 = 75. The new text fills 76 to 78, so the S at 79 is left
  // over from the longer one.
  EXPECT_EQ(c.raw()[75], 3);
  EXPECT_EQ(c.raw()[75 + 4], 'S');
  ConfigBlock copy(c.raw());
  EXPECT_EQ(copy, c);
}

// Bytes 447..449 hold the piano keys, their octave and their edit step + 1; a block from
// before them (zeros) or from anywhere (any byte) reads as letters, octave 4, step 1 unless
// the byte is in its range.
TEST(ConfigBlock, PianoKeySettingsReadTheirBytesAndTakeTheDefaultOutOfRange) {
  struct Case {
    uint8_t keys, octave, step;
    bool piano;
    int octaveRead, stepRead;
  } cases[] = {
      {0, 0, 0, false, 4, 1},  {1, 1, 1, true, 1, 0},        {1, 8, 17, true, 8, 16},
      {2, 9, 18, false, 4, 1}, {255, 255, 255, false, 4, 1}, {1, 5, 4, true, 5, 3},
  };
  for (const Case& c : cases) {
    std::array<uint8_t, CONFIG_BYTES> raw = {};
    raw[447] = c.keys;
    raw[448] = c.octave;
    raw[449] = c.step;
    const ConfigBlock block(raw);
    // Packs the three bytes into one number to name the failing case: {1, 8, 17} shows as 67601.
    SCOPED_TRACE(int(c.keys) * 65536 + int(c.octave) * 256 + int(c.step));
    EXPECT_EQ(block.pianoKeys(), c.piano);
    EXPECT_EQ(block.pianoOctave(), c.octaveRead);
    EXPECT_EQ(block.editStep(), c.stepRead);
  }
}

TEST(ConfigBlock, PianoKeySettingsAreStoredInTheirBytesWithinTheirRanges) {
  ConfigBlock c = ConfigBlock::shipped();
  c.setPianoKeys(true);
  c.setPianoOctave(9);
  c.setEditStep(0);
  EXPECT_EQ(c.raw()[447], 1);
  EXPECT_EQ(c.raw()[448], 8);
  // Step 0 is stored as 1, so that a zero byte can still mean that no step was set.
  EXPECT_EQ(c.raw()[449], 1);
  EXPECT_EQ(c.editStep(), 0);
  c.setPianoOctave(0);
  c.setEditStep(17);
  EXPECT_EQ(c.pianoOctave(), 1);
  EXPECT_EQ(c.editStep(), 16);
  c.setPianoKeys(false);
  EXPECT_EQ(c.raw()[447], 0);
  // Nothing else of the block moves.
  for (std::size_t i = 0; i < CONFIG_BYTES; ++i) {
    if (i < 447 || i > 449) {
      EXPECT_EQ(c.raw()[i], ConfigBlock::shipped().raw()[i]) << i;
    }
  }
}

TEST(Cp437, RoundTripsThroughUtf8) {
  std::string all;
  for (int b = 0x20; b < 256; ++b) all += char(b);
  EXPECT_EQ(utf8ToCp437(cp437ToUtf8(all)), all);
  EXPECT_EQ(cp437ToUtf8("\xE1"), "\xC3\x9F");
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97");
  EXPECT_EQ(cp437ToUnicode(0xFE), U'\u25A0');
  // A lead byte without its continuation passes through unchanged.
  EXPECT_EQ(utf8ToCp437("\xC3"), "\xC3");
}

TEST(Cp437, DosUpperCase) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"song.rxm", "SONG.RXM"},
      {"m\u00e5l\u00f6", "M\u00c5L\u00d6"},                                              // å ö
      {"\u00e4\u00fc\u00e9\u00e7\u00f1\u00e6", "\u00c4\u00dc\u00c9\u00c7\u00d1\u00c6"},  // ä ü é ç ñ æ
      {"\u00df\u00e0\u00ff\u00c5", "\u00df\u00e0\u00ff\u00c5"},  // ß à ÿ, and a capital, stay
      {"\u66f2 \u20ac x", "\u66f2 \u20ac X"},                    // beyond Latin-1
      {"\xC3", "\xC3"},                                          // a lone lead byte
  };
  for (const Case& c : cases) EXPECT_EQ(dosUpperCase(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rux
