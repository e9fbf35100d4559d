// An IHertz change that converted the samples is one undo step: Ctrl+Z gives back the samples
// byte for byte, their places in the arena and the rate; Ctrl+Y converts them again. Like the
// change itself, its undo is refused while a song plays.
#include <gtest/gtest.h>

#include "model/arena_layout.h"
#include "setup_session.h"
#include "tests/support/arena_checks.h"
#include "tests/support/module_bytes.h"
#include "tests/support/song_builder.h"

namespace rux {
namespace {

void addSamples(Module& module) {
  std::vector<uint8_t> wave(1000);
  for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = uint8_t(128 + 100 * ((i / 7) % 2 ? 1 : -1));
  test::placeSample(module, 0, wave, 100, 500);
  test::placeSample(module, 3, std::vector<uint8_t>(300, 0x60));
}

TEST(IHertzUndo, ConvertedSamplesComeBackByteForByte) {
  for (uint16_t rate : {uint16_t(4224), uint16_t(16896)}) {
    SetupSession s;
    addSamples(s.module);
    test::ModuleBytes before = test::moduleBytes(s.module);
    test::ModuleBytes converted;
    uint16_t rateAfter = 0, rateUndone = 0;
    s.scan(SCAN_ALT_I);
    s.answer(std::to_string(rate));
    s.whenIdle.push_back([&](SetupSession& session) {
      converted = test::moduleBytes(session.module);
      rateAfter = session.config.iHertz();
      session.key(KEY_CTRL_Z);
    });
    s.whenIdle.push_back([&](SetupSession& session) {
      rateUndone = session.config.iHertz();
      EXPECT_TRUE(test::holdsModuleBytes(session.module, before)) << rate;
      EXPECT_TRUE(test::layoutSound(session.module)) << rate;
      session.key(KEY_CTRL_Y);
    });
    s.run();
    EXPECT_EQ(rateAfter, rate);
    EXPECT_EQ(rateUndone, 8448);
    EXPECT_EQ(s.config.iHertz(), rate);
    EXPECT_TRUE(test::holdsModuleBytes(s.module, converted)) << rate;
    EXPECT_NE(s.finalRow(39).find("Redo: IHertz"), std::string::npos) << s.finalRow(39);
  }
}

TEST(IHertzUndo, RefusedWhilePlaying) {
  SetupSession s;
  addSamples(s.module);
  ASSERT_TRUE(insertRows(s.module, 1, 0, 16));  // a song to play
  s.scan(SCAN_ALT_I);
  s.answer("4224");
  s.whenIdle.push_back([](SetupSession& session) {
    ASSERT_EQ(session.play.startPlay(1, 0), PlayStart::PLAYING);
    session.key(KEY_CTRL_Z);
  });
  s.run();
  EXPECT_NE(s.finalRow(25).find("Can't change IHertz while playing!"), std::string::npos) << s.finalRow(25);
  EXPECT_EQ(s.config.iHertz(), 4224);
  EXPECT_EQ(s.module.samples[0].length, 500);
}

}  // namespace
}  // namespace rux
