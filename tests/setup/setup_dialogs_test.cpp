/*
 * Scripts the SetUp dialogs through a headless editor and checks what an answer leaves in the
 * configuration, the engine, the samples and on the screen. A test queues keys on a session, run()
 * plays them through the main loop until the script is used up, and finalRow() reads the last
 * screen captured before the editor left. Values set before run() are the starting state; steps in
 * whenIdle act once the editor is already running.
 */
#include <gtest/gtest.h>

#include "engine/number_text.h"
#include "engine/output_codes.h"
#include "model/arena_layout.h"
#include "setup_session.h"

namespace rux {
namespace {

struct RateAnswer {
  const char* typed;
  uint16_t expected;
};

TEST(PHertzDialog, StoresTheTimersRate) {
  // The timer divides its 1193182 Hz clock by a whole number, so the nearest divisor decides the
  // stored rate: 44100 gives 27 and thus 44191, 20000 gives 60 and thus 19886. The last three
  // answers leave the starting 10026. Cut to 16 bits, 70000 would become 4464 and pass for a real
  // rate.
  const RateAnswer cases[] = {{"10026", 10026}, {"1001", 1000},   {"44100", 44191}, {"20000", 19886},
                              {"50000", 10026}, {"70000", 10026}, {"", 10026}};
  for (const RateAnswer& c : cases) {
    SetupSession s;
    s.scan(SCAN_ALT_H);
    s.answer(c.typed);
    s.run();
    EXPECT_EQ(s.config.pHertz(), c.expected) << c.typed;
    // The status area shows the new rate.
    EXPECT_EQ(s.finalRow(5).substr(12, 5), decimalText(c.expected, 5)) << c.typed;
  }
}

TEST(PHertzDialog, PromptsWithTheCurrentRate) {
  SetupSession s;
  s.menuItem(SCAN_F9, 4);
  s.run();
  EXPECT_NE(s.finalRow(25).find("PHertz: 10026"), std::string::npos) << s.finalRow(25);
}

struct OutputAnswer {
  const char* typed;
  uint8_t before;
  uint8_t expected;
};

TEST(OutputDialog, ChoosesTheDeviceOfTheAnswer) {
  // The numbers are the device code before and after: "12" turns 0 into 6, while "15" and the
  // empty answer leave the code as it was.
  const OutputAnswer cases[] = {{"12", 0, 6},   {"15", 3, 3}, {"3X", 0, 11}, {"SX", 0, 12},
                                {"MX", 13, 13}, {"", 5, 5},   {"B1", 0, 15}};
  for (const OutputAnswer& c : cases) {
    SetupSession s;
    s.config.setOutputDevice(c.before);
    s.whenIdle.push_back([&](SetupSession& session) {
      session.state.akaiLoaded = true;
      session.scan(SCAN_ALT_O);
      session.answer(c.typed);
    });
    s.run();
    EXPECT_EQ(s.config.outputDevice(), c.expected) << c.typed;
    auto selection = outputSelectionFor(c.expected, s.config.sbPort());
    EXPECT_EQ(s.engine.deviceKind(), selection->kind) << c.typed;
    // The flag drops for each answer in the table, even those that keep the device.
    EXPECT_FALSE(s.state.akaiLoaded) << c.typed;
  }
}

TEST(OutputDialog, SelectsThePortsOfTheCode) {
  SetupSession s;
  s.scan(SCAN_ALT_O);
  s.answer("12");
  s.run();
  EXPECT_EQ(s.engine.deviceKind(), KIND_STEREO_JDAC);
  EXPECT_EQ(s.engine.port1(), 0x378);
  EXPECT_EQ(s.engine.port2(), 0x278);
}

TEST(SbAddressDialog, TakesTheCardsAddresses) {
  const struct {
    const char* typed;
    uint16_t expected;
  } cases[] = {{"220", 0x220}, {"0225", 0x240}, {"260", 0x260}, {"", 0x240}};
  // The answer is read as hexadecimal; "0225" and the empty answer keep the preset 0x240.
  for (const auto& c : cases) {
    SetupSession s;
    s.config.setSbPort(0x240);
    s.menuItem(SCAN_F9, 3);
    s.answer(c.typed);
    s.run();
    EXPECT_EQ(s.config.sbPort(), c.expected) << c.typed;
  }
}

TEST(SbAddressDialog, MovesASoundBlasterOutputAtOnce) {
  // The device is set before run(), so the editor starts with the old address and the answer has
  // to move it. The card's DSP takes writes 12 above its base: 0x250 gives 0x25C.
  for (uint8_t code : {OUTPUT_SOUND_BLASTER, OUTPUT_SOUND_BLASTER_386, OUTPUT_SB_MIDI}) {
    SetupSession s;
    s.config.setOutputDevice(code);
    s.menuItem(SCAN_F9, 3);
    s.answer("250");
    s.run();
    // The MIDI port of the card keeps its place until the next start.
    EXPECT_EQ(s.engine.port1(), code == OUTPUT_SB_MIDI ? 0x42 : 0x250 + 12) << int(code);
  }
}

TEST(DirectoriesDialog, StoresEachConfirmedLineWithItsBackslash) {
  SetupSession s;
  s.config.setDirectory(DIR_SONGS, "D:\\OLD\\");
  s.menuItem(SCAN_F9, 1);
  s.type("c:\\mods");
  s.key(KEY_ENTER);  // Modules
  s.key(KEY_CTRL_X);
  s.key(KEY_ENTER);  // Songs: emptied
  s.key(KEY_ENTER);  // Samples
  s.key(KEY_ENTER);  // Patterns
  s.key(KEY_ENTER);  // PC's STM
  s.type("MTM\\");
  s.key(KEY_ENTER);  // PC's MTM comes before Amiga's MOD
  s.type("AMIGA");
  s.key(KEY_ESC);  // Amiga's MOD: dropped
  s.run();
  EXPECT_EQ(s.config.directory(DIR_MODULES), "C:\\MODS\\");
  EXPECT_EQ(s.config.directory(DIR_SONGS), "");
  EXPECT_EQ(s.config.directory(DIR_SAMPLES), "");
  EXPECT_EQ(s.config.directory(DIR_MTM), "MTM\\");
  EXPECT_EQ(s.config.directory(DIR_MOD), "");
}

TEST(DirectoriesDialog, ShowsTheLinesInItsOrder) {
  SetupSession s;
  s.config.setDirectory(DIR_MOD, "AMIGA\\");
  s.menuItem(SCAN_F9, 1);
  s.run();
  EXPECT_EQ(s.finalRow(23).substr(8, 13), "Modules:     ");
  EXPECT_EQ(s.finalRow(28).substr(8, 13), "PC's MTM:    ");
  EXPECT_EQ(s.finalRow(29).substr(8, 19), "Amiga's MOD: AMIGA\\");
}

// A module with two looped samples, packed as the module loader packs them.
void addLoopedSamples(Module& module) {
  // The loop points are a tenth and a half of the length, 100 and 500 or 30 and 150. All these
  // numbers are even, so halving them loses nothing.
  const uint16_t lengths[] = {1000, 300};
  for (int s = 0; s < 2; ++s) {
    SampleSlot& slot = module.samples[s];
    slot.length = lengths[s];
    slot.loopStart = uint16_t(lengths[s] / 10);
    slot.loopEnd = uint16_t(lengths[s] / 2);
  }
  packSampleBlocks(module);
}

TEST(IHertzDialog, HalvingAndDoublingScaleEverySample) {
  for (uint16_t rate : {uint16_t(4224), uint16_t(16896)}) {
    SetupSession s;
    addLoopedSamples(s.module);
    s.scan(SCAN_ALT_I);
    s.answer(std::to_string(rate));
    s.run();
    double factor = rate / 8448.0;
    EXPECT_EQ(s.config.iHertz(), rate);
    EXPECT_EQ(s.module.samples[0].length, uint16_t(1000 * factor));
    EXPECT_EQ(s.module.samples[0].loopStart, uint16_t(100 * factor));
    EXPECT_EQ(s.module.samples[0].loopEnd, uint16_t(500 * factor));
    EXPECT_EQ(s.module.samples[1].length, uint16_t(300 * factor));
    EXPECT_EQ(s.module.samples[1].loopStart, uint16_t(30 * factor));
    EXPECT_EQ(s.module.samples[1].loopEnd, uint16_t(150 * factor));
    // The status area shows the new rate and the memory the samples now take.
    EXPECT_EQ(s.finalRow(6).substr(12, 5), decimalText(rate, 5));
    EXPECT_EQ(s.finalRow(8).substr(12, 6), decimalTextLong(uint32_t(s.module.freeParagraphs()) * 16, 6));
  }
}

TEST(IHertzDialog, RefusesASampleThatWouldPass65534Bytes) {
  SetupSession s;
  addLoopedSamples(s.module);
  // Doubled, this makes 80000 bytes, which the arena of 20000 paragraphs could hold, so the length
  // limit alone causes the refusal.
  s.module.samples[0].length = 40000;
  packSampleBlocks(s.module);
  s.scan(SCAN_ALT_I);
  s.answer("16896");
  s.run();
  EXPECT_NE(s.finalRow(25).find("New IHertz too big, try smaller."), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(s.config.iHertz(), 8448);
  EXPECT_EQ(s.module.samples[0].length, 40000);
}

TEST(IHertzDialog, RefusesAGrowthThatWouldReachThePatterns) {
  // Here the room runs out, not the length. The sample leaves 460 of an empty module's 1710 free
  // paragraphs; growing by 11827 / 8448 to about 28000 bytes needs some 500 more.
  SetupSession s(2000);
  SampleSlot& slot = s.module.samples[0];
  slot.length = 20000;
  packSampleBlocks(s.module);
  s.scan(SCAN_ALT_I);
  s.answer("11827");
  s.run();
  EXPECT_NE(s.finalRow(25).find("New IHertz too big, try smaller."), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(slot.length, 20000);
  EXPECT_EQ(s.config.iHertz(), 8448);
}

TEST(IHertzDialog, IgnoresRatesOutOfRange) {
  for (const char* typed : {"50000", "70000", "1000", ""}) {
    SetupSession s;
    addLoopedSamples(s.module);
    s.scan(SCAN_ALT_I);
    s.answer(typed);
    s.run();
    EXPECT_EQ(s.config.iHertz(), 8448) << typed;
    EXPECT_EQ(s.module.samples[0].length, 1000) << typed;
  }
}

TEST(SetupDialogs, RefuseRateAndOutputChangesWhilePlaying) {
  const struct {
    uint8_t scan;
    const char* message;
  } cases[] = {{SCAN_ALT_H, "Can't change PHertz while playing!"},
               {SCAN_ALT_I, "Can't change IHertz while playing!"},
               {SCAN_ALT_O, "Can't change output while playing!"}};
  for (const auto& c : cases) {
    SetupSession s;
    addLoopedSamples(s.module);
    s.startSong();
    // The editor starts with the sampler not loaded; it is loaded once the editor runs.
    s.whenIdle.push_back([&](SetupSession& session) {
      session.state.akaiLoaded = true;
      session.scan(c.scan);
    });
    s.run();
    // The first capture is the editor before the key, the second the screen after the refusal.
    ASSERT_EQ(s.idleScreens.size(), 2u);
    EXPECT_NE(s.idleScreens[1][25].find(c.message), std::string::npos) << s.idleScreens[1][25];
    EXPECT_EQ(s.config, ConfigBlock::shipped()) << c.message;
    EXPECT_EQ(s.module.samples[0].length, 1000);
    // Alt+O clears the flag even though the change is refused; the other two keys leave it set.
    EXPECT_EQ(s.state.akaiLoaded, c.scan != SCAN_ALT_O) << c.message;
  }
}

TEST(SetupDialogs, DirectoriesAndSoundBlasterAddressChangeWhilePlaying) {
  SetupSession s;
  s.startSong();
  s.menuItem(SCAN_F9, 3);
  s.answer("230");
  s.menuItem(SCAN_F9, 1);
  // The answer confirms the first line, Modules, before Esc closes the dialog.
  s.answer("SONGS");
  s.key(KEY_ESC);
  s.run();
  EXPECT_EQ(s.config.sbPort(), 0x230);
  EXPECT_EQ(s.config.directory(DIR_MODULES), "SONGS\\");
}

}  // namespace
}  // namespace rux
