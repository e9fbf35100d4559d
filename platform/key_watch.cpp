#include "platform/key_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

#include "platform/ending_signals.h"

namespace rux {

namespace {

// The terminal as it was, for the signal handlers (which may only use plain data).
termios savedTerminal;
volatile sig_atomic_t terminalSaved = 0;

void restoreWatchedTerminal() {
  if (terminalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

}  // namespace

KeyWatch::KeyWatch() {
  struct stat info {};
  // /dev/null is a character device that is always "readable": only a terminal counts.
  if (fstat(STDIN_FILENO, &info) == 0)
    pollable_ = isatty(STDIN_FILENO) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  handleEndingSignals();
  // Without a terminal no key ends the song: the interrupt signals do, as for any program.
  if (!isatty(STDIN_FILENO)) endOnInterrupts();
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  terminalSaved = 1;
  addSignalCleanup(restoreWatchedTerminal);
  termios raw = savedTerminal;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: keys typed before stay where they are.
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  watching_ = true;
}

KeyWatch::~KeyWatch() {
  if (!watching_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  terminalSaved = 0;
}

bool KeyWatch::keyPressed(std::chrono::milliseconds limit) {
  if (!pollable_) {
    std::this_thread::sleep_for(limit);
    return false;
  }
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (poll(&in, 1, int(limit.count())) <= 0) return false;
  if (in.revents & POLLIN) return true;
  // A pipe whose writer has gone holds no key; wait as if nothing came.
  if (in.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    pollable_ = false;
    std::this_thread::sleep_for(limit);
  }
  return false;
}

}  // namespace rux
