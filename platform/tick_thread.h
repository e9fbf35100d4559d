#pragma once
// The timer of the PC where no sound card paces the engine (MIDI, or no audio device): a
// thread that wakes every few milliseconds and runs the ticks that have fallen due since the
// start, counted against absolute deadlines so that the rate does not drift.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace rux {

class TickThread {
 public:
  // Runs count due ticks; returns false when there is nothing more to run (the song ended).
  using Job = std::function<bool(uint32_t count)>;

  TickThread() = default;
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;
  ~TickThread() { stop(); }

  // Ticks at 1193180 / divisor a second until the job says it is done or stop is called.
  void start(uint16_t divisor, Job job);
  // Returns once the thread has ended.
  void stop();
  bool running() const { return thread_.joinable(); }

 private:
  void run(uint16_t divisor, Job job);

  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace rux
