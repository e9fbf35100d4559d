#include "platform/terminal_restore.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <initializer_list>

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

#include "platform/ending_signals.h"

namespace rux {

namespace {

// What puts the terminal back however RUX ends. A signal handler cannot reach an object, so
// this one record lives at file level: the terminal's settings before RUX took it, and the
// bytes that leave the alternate screen, reset the colours, show the cursor and end the mouse
// reports.
struct TerminalRestore {
  termios saved{};
  bool savedValid = false;
  char bytes[512]{};
  std::size_t length = 0;
  volatile std::sig_atomic_t active = 0;
  int savedStderr = -1;
};
TerminalRestore restore;

void restoreTerminalNow() {
  if (!restore.active) return;
  restore.active = 0;
  if (restore.length) {
    ssize_t written = write(STDOUT_FILENO, restore.bytes, restore.length);
    (void)written;
  }
  if (restore.savedValid) tcsetattr(STDIN_FILENO, TCSANOW, &restore.saved);
  if (restore.savedStderr >= 0) dup2(restore.savedStderr, STDERR_FILENO);
}

void appendCapability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return;
  std::size_t n = std::strlen(s);
  if (restore.length + n >= sizeof restore.bytes) return;
  std::memcpy(restore.bytes + restore.length, s, n);
  restore.length += n;
}

}  // namespace

// Every signal that ends RUX puts the terminal back first (platform/ending_signals.h).
void installRestoreHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  addSignalCleanup(restoreTerminalNow);
  handleEndingSignals();
  std::atexit(restoreTerminalNow);
  static std::terminate_handler previous = std::set_terminate([] {
    restoreTerminalNow();
    if (previous) previous();
    std::abort();
  });
}

void prepareRestoreBytes() {
  restore.length = 0;
  static constexpr char MOUSE_OFF[] = "\033[?1006l\033[?1002l\033[?1000l";
  std::memcpy(restore.bytes, MOUSE_OFF, sizeof MOUSE_OFF - 1);
  restore.length = sizeof MOUSE_OFF - 1;
  for (const char* cap : {"sgr0", "cnorm", "rmkx", "rmcup"}) appendCapability(cap);
}

void keepTerminalSettings() { restore.savedValid = tcgetattr(STDIN_FILENO, &restore.saved) == 0; }

void setTerminalRestoreActive(bool active) { restore.active = active ? 1 : 0; }

// While RUX owns the terminal nothing but the display may write to it: standard error goes
// to /dev/null, and comes back when the terminal is handed back.
void silenceStandardError() {
  if (restore.savedStderr >= 0) return;
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  restore.savedStderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  dup2(null, STDERR_FILENO);
  close(null);
}

void restoreStandardError() {
  if (restore.savedStderr < 0) return;
  dup2(restore.savedStderr, STDERR_FILENO);
  close(restore.savedStderr);
  restore.savedStderr = -1;
}

}  // namespace rux
