#pragma once
// What puts the terminal back however RUX ends (leaving, a signal, a crash): the settings it had
// before RUX took it, and the bytes that end the mouse reports, reset the colours, show the
// cursor and leave the alternate screen. And standard error kept away from the terminal while
// RUX owns it.
namespace rux {

// Once: every signal that ends RUX (platform/ending_signals.h), exit and std::terminate put
// the terminal back first.
void installRestoreHandlers();
// Keeps the terminal's settings as they are now (before RUX takes it).
void keepTerminalSettings();
// The bytes that put the terminal back, from its description (the terminal library loaded).
void prepareRestoreBytes();
// Whether RUX owns the terminal now, so that a way out puts it back.
void setTerminalRestoreActive(bool active);
// Standard error to /dev/null while RUX owns the terminal, and back.
void silenceStandardError();
void restoreStandardError();

}  // namespace rux
