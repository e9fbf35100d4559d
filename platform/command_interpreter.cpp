#include "platform/command_interpreter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace rux {

namespace {

// What the child must not inherit from RUX: ignored Ctrl+C and friends, blocked signals.
constexpr int CHILD_DEFAULT_SIGNALS[] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTIN, SIGTTOU, SIGPIPE, SIGXFSZ, SIGCHLD};
// What RUX ignores while it waits: a job-control stop meant for the interpreter must not stop
// RUX, nor its taking back of the terminal.
constexpr int WAITING_IGNORED_SIGNALS[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void writeAll(std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(STDOUT_FILENO, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(std::size_t(n));
  }
}

// The signal handling of the waiting RUX, restored when the interpreter has ended.
class WaitingSignals {
 public:
  WaitingSignals() {
    for (std::size_t i = 0; i < std::size(WAITING_IGNORED_SIGNALS); ++i) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      sigemptyset(&ignore.sa_mask);
      sigaction(WAITING_IGNORED_SIGNALS[i], &ignore, &saved_[i]);
    }
  }
  ~WaitingSignals() {
    for (std::size_t i = 0; i < std::size(WAITING_IGNORED_SIGNALS); ++i)
      sigaction(WAITING_IGNORED_SIGNALS[i], &saved_[i], nullptr);
  }
  WaitingSignals(const WaitingSignals&) = delete;
  WaitingSignals& operator=(const WaitingSignals&) = delete;

 private:
  struct sigaction saved_[std::size(WAITING_IGNORED_SIGNALS)]{};
};

// The terminal's modes and foreground process group, taken back after the interpreter (an
// interpreter with job control makes its own group the terminal's foreground).
class TerminalClaim {
 public:
  TerminalClaim() : tty_(::isatty(STDIN_FILENO) == 1) {
    if (tty_) tty_ = ::tcgetattr(STDIN_FILENO, &modes_) == 0;
  }
  ~TerminalClaim() {
    if (!tty_) return;
    if (::tcgetpgrp(STDIN_FILENO) != ::getpgrp()) ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    ::tcsetattr(STDIN_FILENO, TCSADRAIN, &modes_);
  }
  TerminalClaim(const TerminalClaim&) = delete;
  TerminalClaim& operator=(const TerminalClaim&) = delete;

 private:
  bool tty_;
  struct termios modes_ {};
};

bool spawnInterpreter(const std::string& path, pid_t& child) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  sigset_t defaults, empty;
  sigemptyset(&defaults);
  for (int s : CHILD_DEFAULT_SIGNALS) sigaddset(&defaults, s);
  sigemptyset(&empty);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &empty);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char* arguments[] = {const_cast<char*>(path.c_str()), nullptr};
  int failed = posix_spawnp(&child, path.c_str(), nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  return failed == 0;
}

void waitFor(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

std::string commandInterpreter() {
  for (const char* name : {"COMSPEC", "SHELL"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "/bin/sh";
}

bool runCommandInterpreter(std::string_view banner) {
  writeAll(banner);
  WaitingSignals waiting;
  TerminalClaim claim;
  pid_t child = 0;
  if (!spawnInterpreter(commandInterpreter(), child)) return false;
  waitFor(child);
  return true;
}

}  // namespace rux
