#pragma once
// How RUX ends on a signal. Every signal whose default action ends a process ends RUX as it
// would, once RUX's clean-ups have run: the terminal given back, a half-written temporary file
// removed. SIGPIPE and SIGXFSZ are ignored instead, so that a write to a closed pipe or beyond
// the file-size limit (ulimit -f) fails, and RUX says so and keeps the old file. A signal that
// RUX was started with ignored (SIGINT, SIGQUIT of an asynchronous command of a script) stays
// ignored, as does RUX's own Ctrl+C, and one that already has a handler (a sanitizer's) keeps
// it.
//
// A signal handler can reach no object: the clean-ups are plain functions, kept in one table
// of the process.
#include <csignal>

namespace rux {

// A clean-up a signal handler runs: it may make only async-signal-safe calls.
using SignalCleanup = void (*)();

// Installs the handlers; again, it changes nothing.
void handleEndingSignals();
// Adds a clean-up, run before the ones added earlier; adding one again changes nothing.
void addSignalCleanup(SignalCleanup cleanup);
// SIGINT and SIGQUIT end RUX too, whatever they were: in play-only mode without a terminal
// nothing else stops the song.
void endOnInterrupts();
// What RUX ignores so that writes fail instead; a child process (the shell) gets them back
// with their defaults.
inline constexpr int WRITE_FAILURE_SIGNALS[] = {SIGPIPE, SIGXFSZ};

}  // namespace rux
