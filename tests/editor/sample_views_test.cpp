#include <gtest/gtest.h>

#include "file_session.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

constexpr int PROGRAMS_ITEM = 4;
constexpr int MEMORY_ITEM = 5;

// Slot 0 gets 32 bytes of data, 64 above silence, at volume 100.
void giveSampleData(Module& module) { test::placeSample(module, 0, std::vector<uint8_t>(32, 192)); }

TEST(MemoryViewWindow, ShowsEverySlotAndEditsInPlace) {
  FileSession s(testName());
  giveSampleData(s.module);
  s.module.samples[0].name.assign("KICK.SMP");
  s.module.samples[1].midiFlags = MIDI_NO_CHANNEL | 4;
  s.module.samples[2].midiFlags = 15;
  s.module.samples[3].midiFlags = 4;
  std::vector<std::string> seen;
  auto look = [&seen](int row) { return [&seen, row](FileSession& f) { seen.push_back(f.text(row, 17, 54)); }; };
  s.then([](FileSession& f) { f.scan(SCAN_ALT_M); });
  s.then([&](FileSession& f) {
    seen.push_back(f.screen.rowText(5));
    seen.push_back(f.text(7, 17, 54));
    seen.push_back(f.text(38, 17, 54));
    seen.push_back(f.screen.rowText(40));
    for (int i = 0; i < 11; ++i) f.scan(SCAN_RIGHT);  // column 12
    f.scan(SCAN_RIGHT);                               // on to the volume's hundreds
    f.keys("3");                                      // 300: refused
    f.keys("2");                                      // 200
  });
  s.then(look(7));
  s.then([](FileSession& f) {
    f.scan(SCAN_LEFT);
    f.keys("05");  // 050
    f.scan(SCAN_DOWN);
    f.scan(SCAN_RIGHT);  // Akai mark
    f.scan(SCAN_RIGHT);  // channel tens
    f.keys("1");         // "--" and '1': channel 10
  });
  s.then(look(8));
  s.then([](FileSession& f) {
    f.scan(SCAN_DOWN);
    f.scan(SCAN_LEFT);
    f.keys("2");  // 16 → 26: refused
  });
  s.then(look(9));
  s.then([](FileSession& f) {
    f.scan(SCAN_DOWN);
    f.keys("-");  // channel 5 → "--"
  });
  s.then(look(10));
  s.then([](FileSession& f) {
    f.scan(SCAN_LEFT);  // from the note back to the channel's units
    f.keys("-");        // "--" → 05, on to the note
    f.keys("e");        // the note: E 4
  });
  s.then(look(10));
  s.then([](FileSession& f) {
    f.keys("#");  // E has no sharp: nothing
    f.enter();
    f.esc();
  });
  s.run();
  ASSERT_EQ(seen.size(), 9u);
  // The window from column 14 to 73, rows 5 to 40.
  EXPECT_EQ(seen[0].substr(14, 2), "\xC9\xCD");
  EXPECT_EQ(seen[0][73], '\xBB');
  EXPECT_EQ(seen[1], "00: KICK.SMP        00032B  100%  ----- -----  01  ---");
  EXPECT_EQ(seen[2], "1F:                 00000B  100%  ----- -----  16  ---");
  EXPECT_EQ(seen[3].substr(14, 2), "\xC8\xCD");
  EXPECT_EQ(seen[4].substr(28, 4), "200%");
  EXPECT_EQ(seen[5].substr(28, 4), "100%");  // slot 1 untouched by the volume keys
  EXPECT_EQ(seen[5].substr(46, 3), " 10");
  EXPECT_EQ(seen[6].substr(46, 3), " 16");
  EXPECT_EQ(seen[7].substr(46, 3), " --");
  EXPECT_EQ(seen[8].substr(46, 8), " 05  E 4");
  EXPECT_EQ(s.module.samples[0].volume, 50);
  EXPECT_EQ(s.module.samples[3].midiNote, 0x44);
  // Esc brought the data to the new volume: 64 above silence at 100 % is 32 at 50 %.
  EXPECT_EQ(s.module.samples[0].appliedVolume, 50);
  EXPECT_EQ(s.module.arena.byte(s.module.samples[0].dataLinear()), 160);
  EXPECT_EQ(s.state.screenState, SCREEN_NORMAL);
}

TEST(ProgramsWindowEditor, DigitsAndRefusals) {
  FileSession s(testName());
  s.module.midiPrograms[2] = 120;  // 121
  std::vector<std::string> seen;
  auto look = [&seen](FileSession& f) {
    for (int row : {10, 11, 12}) seen.push_back(f.text(row, 36, 7));
  };
  s.then([](FileSession& f) { f.menuItem(SCAN_F7, PROGRAMS_ITEM); });
  s.then([&](FileSession& f) {
    seen.push_back(f.screen.rowText(8));
    seen.push_back(f.screen.rowText(25));
    seen.push_back(f.screen.rowText(27));
    f.keys("2");  // 201: refused
    f.keys("1");  // 101
    f.enter();
    f.keys("000");  // the third '0' would give 000
    f.enter();
    f.scan(SCAN_LEFT);  // from the hundreds to the units
    f.keys("0");        // 121 → 120
  });
  s.then(look);
  s.then([](FileSession& f) {
    f.scan(SCAN_UP);
    f.scan(SCAN_UP);
    f.scan(SCAN_UP);  // line 16
  });
  s.then([&](FileSession& f) {
    seen.push_back(f.text(25, 36, 7));
    f.scan(SCAN_LEFT);  // the units digit
    f.keys("8");
    f.esc();
  });
  s.run();
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[0].substr(33, 13), "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB");
  EXPECT_EQ(seen[1].substr(33, 13), "\xBA  16: 001  \xBA");
  EXPECT_EQ(seen[2].substr(33, 2), "\xC8\xCD");
  EXPECT_EQ(seen[3], "01: 101");
  EXPECT_EQ(seen[4], "02: 001");
  EXPECT_EQ(seen[5], "03: 120");
  EXPECT_EQ(seen[6], "16: 001");
  EXPECT_EQ(s.module.midiPrograms[0], 100);
  EXPECT_EQ(s.module.midiPrograms[2], 119);
  EXPECT_EQ(s.module.midiPrograms[15], 7);
}

}  // namespace
}  // namespace rux
