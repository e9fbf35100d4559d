#include "platform/tick_thread.h"

#include <chrono>

namespace rux {

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto WAKE_PERIOD = std::chrono::milliseconds(2);
// After a stall (a suspended machine) at most this much time is caught up; the rest is
// skipped rather than played in one burst.
constexpr auto CATCH_UP_LIMIT = std::chrono::milliseconds(250);
constexpr uint64_t PIT_HZ = 1193180;

uint64_t ticksIn(Clock::duration elapsed, uint16_t divisor) {
  auto micros = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
  return micros * PIT_HZ / (uint64_t(divisor ? divisor : 1) * 1000000u);
}

}  // namespace

void TickThread::start(uint16_t divisor, Job job) {
  stop();
  stopping_ = false;
  thread_ = std::thread([this, divisor, job = std::move(job)] { run(divisor, job); });
}

void TickThread::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void TickThread::run(uint16_t divisor, Job job) {
  Clock::time_point origin = Clock::now();
  Clock::time_point deadline = origin;
  uint64_t ticksRun = 0;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    deadline += WAKE_PERIOD;
    if (wake_.wait_until(lock, deadline, [this] { return stopping_; })) break;
    Clock::time_point now = Clock::now();
    if (now - deadline > CATCH_UP_LIMIT) {
      // Start counting afresh from here.
      origin = now;
      deadline = now;
      ticksRun = 0;
      continue;
    }
    uint64_t due = ticksIn(now - origin, divisor) - ticksRun;
    if (due == 0) continue;
    ticksRun += due;
    lock.unlock();
    bool more = job(uint32_t(due));
    lock.lock();
    if (!more) break;
  }
}

}  // namespace rux
