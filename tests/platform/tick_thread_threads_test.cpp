/*
 * Runs TickThread with real time and checks both ways it ends: the job returning false, and stop
 * called from outside. The jobs count in atomics because they run on the timer's thread while the
 * test reads the counts.
 */
#include "platform/tick_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rux {
namespace {

// Waits (blocking in short sleeps, for at most ten seconds) until done() holds.
template <typename F>
bool eventually(F done) {
  // done is asked before each sleep, so a condition that already holds costs no wait.
  for (int i = 0; i < 1000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

TEST(TickThread, RunsTheDueTicksUntilTheJobIsDone) {
  std::atomic<uint64_t> ticks{0};
  std::atomic<int> calls{0};
  TickThread timer;
  // 1193180 / 1551: the MIDI clock, about 769 ticks a second.
  timer.start(1551, [&](uint32_t count) {
    ticks += count;
    ++calls;
    return ticks < 200;
  });
  ASSERT_TRUE(eventually([&] { return ticks >= 200; }));
  const int callsAtEnd = calls;
  // At about 769 ticks a second, 30 ms is some 23 ticks, time enough for a stray call to show.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(calls, callsAtEnd) << "no job runs after it said it was done";
  EXPECT_GT(callsAtEnd, 1) << "the ticks come a few at a time, not in one burst";
  timer.stop();
  EXPECT_FALSE(timer.running());
}

TEST(TickThread, StopEndsAThreadThatWouldRunForever) {
  std::atomic<uint64_t> ticks{0};
  // Declared after the counter that its job refers to, so it is destroyed first.
  TickThread timer;
  timer.start(100, [&](uint32_t count) {
    ticks += count;
    return true;
  });
  ASSERT_TRUE(eventually([&] { return ticks > 0; }));
  timer.stop();
  // Read after stop returns: from then on no job may add to it.
  const uint64_t after = ticks;
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ticks, after);
}

}  // namespace
}  // namespace rux
