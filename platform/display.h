#pragma once
// What presents RUX's screen and brings its keys and mouse presses: the terminal (ncursesw) or
// the headless display of tests and scripted runs. The editor only ever writes its cell buffer;
// a display shows it and turns the user's input into the PC's key codes.
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

namespace rux {

// The PC's screen, 80 × 50, and its cell buffer; a terminal of 80 × 24 is the smallest RUX lays
// its screen out for (a larger one gets more rows).
inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 50;
inline constexpr int CELL_BYTES = SCREEN_COLUMNS * SCREEN_ROWS * 2;  // 8000
inline constexpr int SMALLEST_SCREEN_ROWS = 24;
inline constexpr int SCOPE_WIDTH = 320;
inline constexpr int SCOPE_HEIGHT = 200;

// A key as the PC's BIOS gives it: the character, and for extended keys (character 0) the
// scan code.
struct PcKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const PcKey&) const = default;
};

// A mouse button press at a place of the pointer grid (8 × 8 per character cell, 640 × 400 on
// the 80 × 50 screen), its release there (a press and a release on two cells are a drag), or a
// turn of the wheel there.
struct MousePress {
  int x = 0;
  int y = 0;
  int wheel = 0;  // 0: a button; -1 the wheel turned up (away from the user), +1 down
  bool released = false;
};

// The video modes RUX switches between.
enum class VideoMode : uint8_t {
  NORMAL,  // the terminal handed back, as the shell or the farewell line find it
  TEXT,    // an 80-column text mode: the 50-line (43 with /E) editor, or 25 lines
  SCOPE,   // the 320 × 200 graphics mode of the scope
};

class Display {
 public:
  virtual ~Display() = default;

  // Switches the mode. TEXT takes the terminal, NORMAL hands it back as it was found
  // (cleared), SCOPE shows the scope's pixels. rows is the editor screen's (50 on the PC, 43 in
  // the EGA layout, else as many as the terminal has) or 25.
  virtual void setMode(VideoMode mode, int rows) = 0;
  virtual VideoMode mode() const = 0;
  // The rows the display has for text now: the terminal's lines, which change when its window
  // is made larger or smaller. Below SMALLEST_SCREEN_ROWS the display shows what it needs.
  virtual int textRows() const = 0;

  // Shows the cell buffer (character byte, attribute byte; 160 bytes a row, as many rows as it
  // holds) in TEXT.
  virtual void presentText(std::span<const uint8_t> cells) = 0;
  // Shows the scope's 320 × 200 pixels (0 dark, anything else lit) in SCOPE, on as many rows as
  // the display has, up to 50.
  virtual void presentScope(std::span<const uint8_t> pixels) = 0;

  // Blocks until input is pending or the time-out has passed; returns at once when input is
  // pending already. Returns false when no more input will ever come (the terminal was closed,
  // a headless script ran out).
  virtual bool waitForInput(std::chrono::milliseconds timeout) = 0;
  // True when the next pending input is a key (it stays pending).
  virtual bool keyPending() = 0;
  // Takes the next pending key, if the next pending input is one.
  virtual std::optional<PcKey> takeKey() = 0;
  // Takes the next pending mouse press, if the next pending input is one.
  virtual std::optional<MousePress> takeMousePress() = 0;
  // Throws away every pending input (the scope's key, for one).
  virtual void discardInput() = 0;

  // Whether the user has a pointer (the terminal reports the mouse, or the script has one).
  virtual bool mousePresent() const = 0;
  // The text cursor of the normal mode: hidden while the editor runs.
  virtual void setCursorVisible(bool visible) = 0;
};

}  // namespace rux
