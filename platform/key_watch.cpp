#include "platform/key_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <thread>

namespace rux {

namespace {

// The terminal as it was, for the signal handlers (which may only use plain data).
termios savedTerminal;
volatile sig_atomic_t terminalSaved = 0;
constexpr int FATAL_SIGNALS[] = {SIGTERM, SIGHUP, SIGQUIT};
struct sigaction previousActions[3];

void restoreAndDie(int signal) {
  if (terminalSaved) tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

}  // namespace

KeyWatch::KeyWatch() {
  struct stat info {};
  // /dev/null is a character device that is always "readable": only a terminal counts.
  if (fstat(STDIN_FILENO, &info) == 0)
    pollable_ = isatty(STDIN_FILENO) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
  terminalSaved = 1;
  struct sigaction action {};
  action.sa_handler = restoreAndDie;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) sigaction(FATAL_SIGNALS[i], &action, &previousActions[i]);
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
  for (int i = 0; i < 3; ++i) sigaction(FATAL_SIGNALS[i], &previousActions[i], nullptr);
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
