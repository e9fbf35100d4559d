#include "platform/ending_signals.h"

#include <signal.h>

#include <array>
#include <atomic>

namespace rux {

namespace {

// Every signal whose default action ends the process (or dumps its core), but SIGKILL and
// SIGSTOP, which no handler sees; the real-time signals are added as the C library numbers them.
constexpr int ENDING_SIGNALS[] = {SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,
                                  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,
                                  SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};
constexpr int INTERRUPT_SIGNALS[] = {SIGINT, SIGQUIT};

constexpr std::size_t MOST_CLEANUPS = 8;
// Written by the main thread, read by handlers on any thread: each entry is taken whole.
std::array<std::atomic<SignalCleanup>, MOST_CLEANUPS> cleanups{};
std::atomic<std::size_t> cleanupCount{0};

void runCleanupsAndEnd(int signal) {
  for (std::size_t i = cleanupCount.load(); i-- > 0;)
    if (SignalCleanup cleanup = cleanups[i].load()) cleanup();
  // Ended as the signal ends a process, so that the shell sees the signal as the reason.
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

// While the clean-ups run, no other ending signal interrupts them.
void endOn(int signal) {
  struct sigaction action {};
  action.sa_handler = runCleanupsAndEnd;
  sigfillset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Ignored (by the shell that started RUX, or by RUX's own Ctrl+C rule), or handled already (a
// sanitizer's report of a crash): left as it is.
bool taken(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL;
}

}  // namespace

void handleEndingSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int s : WRITE_FAILURE_SIGNALS) ::signal(s, SIG_IGN);
  for (int s : ENDING_SIGNALS)
    if (!taken(s)) endOn(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
    if (!taken(s)) endOn(s);
}

void addSignalCleanup(SignalCleanup cleanup) {
  const std::size_t count = cleanupCount.load();
  for (std::size_t i = 0; i < count; ++i)
    if (cleanups[i].load() == cleanup) return;
  if (count == MOST_CLEANUPS) return;
  cleanups[count].store(cleanup);
  cleanupCount.store(count + 1);
}

void endOnInterrupts() {
  for (int s : INTERRUPT_SIGNALS) endOn(s);
}

}  // namespace rux
