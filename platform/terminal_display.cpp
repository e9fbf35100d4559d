#include "platform/terminal_display.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define NCURSES_WIDECHAR 1
#include <ncursesw/ncurses.h>

#include "model/cp437.h"
#include "platform/scope_braille.h"
#include "platform/size_message.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_restore.h"

namespace rux {

namespace {

using namespace std::chrono_literals;

// Esc alone must stay usable: wait this long for the rest of an escape sequence.
constexpr int ESCAPE_DELAY_MS = 25;
// PC colour numbers (blue 1, green 2, cyan 3, red 4, magenta 5, brown 6) to the terminal's.
constexpr short PC_TO_CURSES[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
// RUX takes button presses and releases (a drag is a press and a release on two cells) and
// the wheel (buttons 4 and 5): the terminal library then asks for the press-and-release reports
// (mode 1000), never for motion (1002, 1003), so moving the pointer sends nothing. A press and
// its release that arrive together it may give as one click, which is a press.
constexpr mmask_t PRESS_BUTTONS = BUTTON1_PRESSED | BUTTON2_PRESSED | BUTTON3_PRESSED;
constexpr mmask_t RELEASE_BUTTONS = BUTTON1_RELEASED | BUTTON2_RELEASED | BUTTON3_RELEASED;
constexpr mmask_t CLICK_BUTTONS = BUTTON1_CLICKED | BUTTON2_CLICKED | BUTTON3_CLICKED;
constexpr mmask_t WHEEL_UP = BUTTON4_PRESSED;
constexpr mmask_t WHEEL_DOWN = BUTTON5_PRESSED;
// The SGR form of the reports (1006) on top, which every current terminal knows and where a
// description lacks it RUX reads itself (sgrMousePress).
constexpr char SGR_MOUSE_ON[] = "\033[?1006h";
constexpr char SGR_MOUSE_OFF[] = "\033[?1006l";

// ncursesw needs a UTF-8 locale to show box drawing; a C locale gets C.UTF-8 for characters.
void chooseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// The terminal library's codes of the named keys.
struct CursesKey {
  int code;
  TerminalKey key;
  KeyModifier modifier = KeyModifier::NONE;
};
constexpr CursesKey CURSES_KEYS[] = {
    {KEY_UP, TerminalKey::UP},
    {KEY_DOWN, TerminalKey::DOWN},
    {KEY_LEFT, TerminalKey::LEFT},
    {KEY_RIGHT, TerminalKey::RIGHT},
    {KEY_HOME, TerminalKey::HOME},
    {KEY_END, TerminalKey::END},
    {KEY_PPAGE, TerminalKey::PAGE_UP},
    {KEY_NPAGE, TerminalKey::PAGE_DOWN},
    {KEY_IC, TerminalKey::INSERT},
    {KEY_DC, TerminalKey::DELETE},
    {KEY_BACKSPACE, TerminalKey::BACKSPACE},
    {KEY_ENTER, TerminalKey::ENTER},
    {KEY_B2, TerminalKey::KEYPAD_CENTRE},
    // The keypad's corners, and the shifted forms a terminal description may name.
    {KEY_A1, TerminalKey::HOME},
    {KEY_C1, TerminalKey::END},
    {KEY_A3, TerminalKey::PAGE_UP},
    {KEY_C3, TerminalKey::PAGE_DOWN},
    {KEY_SHOME, TerminalKey::HOME, KeyModifier::SHIFT},
    {KEY_SEND, TerminalKey::END, KeyModifier::SHIFT},
    {KEY_SLEFT, TerminalKey::LEFT, KeyModifier::SHIFT},
    {KEY_SRIGHT, TerminalKey::RIGHT, KeyModifier::SHIFT},
    {KEY_SR, TerminalKey::UP, KeyModifier::SHIFT},
    {KEY_SF, TerminalKey::DOWN, KeyModifier::SHIFT},
    {KEY_SPREVIOUS, TerminalKey::PAGE_UP, KeyModifier::SHIFT},
    {KEY_SNEXT, TerminalKey::PAGE_DOWN, KeyModifier::SHIFT},
    {KEY_SIC, TerminalKey::INSERT, KeyModifier::SHIFT},
    {KEY_SDC, TerminalKey::DELETE, KeyModifier::SHIFT},
    {KEY_FIND, TerminalKey::HOME},
    {KEY_SELECT, TerminalKey::END},
};
// Terminal descriptions number the modified function keys on: F13..F24 are Shift+F1..F12,
// then Ctrl, Ctrl+Shift and Alt in twelves.
constexpr int FUNCTION_KEYS = 12;
constexpr int LAST_FUNCTION_CODE = 60;
constexpr KeyModifier FUNCTION_KEY_MODIFIERS[] = {KeyModifier::NONE, KeyModifier::SHIFT, KeyModifier::CTRL,
                                                  KeyModifier::SHIFT, KeyModifier::NONE};
// The keys and modifiers the terminal library has no code for get codes of RUX's own, far
// above those it hands out to the extended names of terminal descriptions.
constexpr int OWN_KEY_CODES = 0x2000;
constexpr int MODIFIERS = 3;

std::optional<TerminalKeyPress> terminalKeyFor(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(LAST_FUNCTION_CODE)) {
    const int n = code - KEY_F(1);
    return TerminalKeyPress{TerminalKey(int(TerminalKey::F1) + n % FUNCTION_KEYS),
                            FUNCTION_KEY_MODIFIERS[n / FUNCTION_KEYS]};
  }
  for (const CursesKey& k : CURSES_KEYS)
    if (k.code == code) return TerminalKeyPress{k.key, k.modifier};
  if (code >= OWN_KEY_CODES && code < OWN_KEY_CODES + (int(TerminalKey::KEYPAD_CENTRE) + 1) * MODIFIERS)
    return TerminalKeyPress{TerminalKey((code - OWN_KEY_CODES) / MODIFIERS),
                            KeyModifier((code - OWN_KEY_CODES) % MODIFIERS)};
  return std::nullopt;
}

int cursesCodeFor(TerminalKey key, KeyModifier modifier) {
  if (key >= TerminalKey::F1 && key <= TerminalKey::F12) {
    const int twelves = modifier == KeyModifier::SHIFT ? 1 : modifier == KeyModifier::CTRL ? 2 : 0;
    return KEY_F(1 + twelves * FUNCTION_KEYS + int(key) - int(TerminalKey::F1));
  }
  for (const CursesKey& k : CURSES_KEYS)
    if (k.key == key && k.modifier == modifier) return k.code;
  return OWN_KEY_CODES + int(key) * MODIFIERS + int(modifier);
}

// The terminal description may not match the terminal (TERM=xterm-256color inside tmux, whose
// Home is ESC [1~): every common form of the keys is known whatever it says.
void defineEditingKeys() {
  for (const KeySequence& s : editingKeySequences()) define_key(s.bytes.c_str(), cursesCodeFor(s.key, s.modifier));
}

// The rest of an escape sequence after ESC and its introducer.
std::string readEscapeSequence(char introducer) {
  std::string bytes{'\033', introducer};
  wint_t c = 0;
  // Parameters and intermediates (0x20..0x3F), then the final character; the Linux console's
  // ESC [[A has a '[' first.
  while (wget_wch(stdscr, &c) == OK) {
    bytes += char(c);
    if (c == '[' && bytes.size() == 3) continue;
    if (c < 0x20 || c > 0x3F) break;
  }
  return bytes;
}

// The three bytes of an X10 mouse report after its introducer; one that does not come as a
// byte (a cell beyond the form's reach) spoils the report, which then means nothing.
std::string readX10Report() {
  std::string report;
  for (int i = 0; i < 3; ++i) {
    wint_t c = 0;
    if (wget_wch(stdscr, &c) != OK) break;
    report += c < 256 ? char(c) : '\0';
  }
  return report;
}

std::optional<PcKey> namedKey(std::optional<TerminalKeyPress> press) {
  return press ? pcKeyFor(press->key, press->modifier) : std::nullopt;
}

}  // namespace

bool TerminalDisplay::available() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

TerminalDisplay::TerminalDisplay() { pairs_.fill(-1); }

TerminalDisplay::~TerminalDisplay() { stopCurses(); }

void TerminalDisplay::startCurses() {
  if (cursesActive_) return;
  installRestoreHandlers();
  static bool initialised = false;
  if (!initialised) {
    keepTerminalSettings();
    chooseUtf8Locale();
    set_escdelay(ESCAPE_DELAY_MS);
    initscr();
    // The first refresh clears the terminal; done now, in the terminal's own colours, it is
    // one short sequence instead of a screen of coloured blanks.
    refresh();
    initialised = true;
    if (has_colors()) {
      start_color();
      brightColours_ = COLORS >= 16;
    }
    prepareRestoreBytes();
  } else {
    // Back from the shell or the boss screen: what the terminal shows now is unknown.
    reset_prog_mode();
    clearok(curscr, TRUE);
  }
  silenceStandardError();
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  static bool keysDefined = false;
  if (!keysDefined) {
    // After keypad: the terminal description's keys are read in first, and these replace them.
    defineEditingKeys();
    keysDefined = true;
  }
  mousePresent_ = mousemask(PRESS_BUTTONS | RELEASE_BUTTONS | CLICK_BUTTONS | WHEEL_UP | WHEEL_DOWN, nullptr) != 0;
  if (mousePresent_) {
    putp(SGR_MOUSE_ON);
    std::fflush(stdout);
  }
  mouseinterval(0);
  curs_set(cursorVisible_ ? 1 : 0);
  cursesActive_ = true;
  setTerminalRestoreActive(true);
  forceRepaint_ = true;
}

void TerminalDisplay::stopCurses() {
  if (!cursesActive_) return;
  if (mousePresent_) {
    putp(SGR_MOUSE_OFF);
    std::fflush(stdout);
  }
  mousemask(0, nullptr);
  curs_set(1);
  endwin();
  cursesActive_ = false;
  setTerminalRestoreActive(false);
  restoreStandardError();
}

void TerminalDisplay::setMode(VideoMode mode, int rows) {
  mode_ = mode;
  rows_ = rows;
  if (mode == VideoMode::NORMAL) {
    stopCurses();
    return;
  }
  startCurses();
  // The next present draws the whole screen; clearing it here would send it twice.
  erase();
  const std::size_t bytes = std::size_t(std::max(rows, 1)) * SCREEN_COLUMNS * 2;
  shown_.assign(bytes, 0);
  lastCells_.assign(bytes, 0);
  lastScope_.clear();
  forceRepaint_ = true;
}

int TerminalDisplay::textRows() const {
  if (cursesActive_) return LINES;
  // Before the terminal is taken (the layout for the first screen), or while it is handed over.
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) return size.ws_row;
  return SCREEN_ROWS;
}

// The editor lays its screen out for the terminal's rows from 24 on, and the scope fits any
// of those; the text the editor shows in a window lower than its screen is cut at the bottom
// until it has laid the screen out again.
bool TerminalDisplay::largeEnough() const { return COLS >= SCREEN_COLUMNS && LINES >= SMALLEST_SCREEN_ROWS; }

void TerminalDisplay::showSizeMessage() {
  if (sizeMessageShown_) return;
  std::vector<std::string> lines = sizeMessageLines(SMALLEST_SCREEN_ROWS, COLS, LINES);
  attrset(A_NORMAL);
  erase();
  int top = std::max(0, (LINES - int(lines.size())) / 2);
  for (const std::string& line : lines) mvaddstr(top++, std::max(0, (COLS - displayWidth(line)) / 2), line.c_str());
  refresh();
  sizeMessageShown_ = true;
}

int TerminalDisplay::colourPair(uint8_t attribute) {
  uint8_t key = attribute & 0x7F;
  if (pairs_[key] >= 0) return pairs_[key];
  int pair = 0;
  if (has_colors()) {
    int fg = attribute & 15;
    short foreground = short(PC_TO_CURSES[fg & 7] + (brightColours_ && (fg & 8) ? 8 : 0));
    short background = PC_TO_CURSES[(attribute >> 4) & 7];
    pair = alloc_pair(foreground, background);
    if (pair < 0) pair = 0;
  }
  pairs_[key] = short(pair);
  return pair;
}

void TerminalDisplay::drawCell(int row, int column, uint8_t character, uint8_t attribute) {
  wchar_t text[2] = {wchar_t(cp437ToUnicode(character)), 0};
  attr_t attrs = A_NORMAL;
  if (!brightColours_ && (attribute & 8)) attrs |= A_BOLD;
  if (attribute & 0x80) attrs |= A_BLINK;
  int pair = colourPair(attribute);
  cchar_t cell;
  setcchar(&cell, text, attrs, short(pair), &pair);
  mvadd_wch(row, column, &cell);
}

bool TerminalDisplay::screenUsable() {
  if (!largeEnough()) {
    showSizeMessage();
    return false;
  }
  if (sizeMessageShown_) {
    // The window has grown: away with the message, and everything drawn afresh.
    sizeMessageShown_ = false;
    erase();
    forceRepaint_ = true;
    lastScope_.clear();
  }
  return true;
}

void TerminalDisplay::presentText(std::span<const uint8_t> cells) {
  if (!cursesActive_ || mode_ != VideoMode::TEXT) return;
  std::size_t bytes = std::min({cells.size(), lastCells_.size(), std::size_t(rows_) * SCREEN_COLUMNS * 2});
  std::copy_n(cells.begin(), bytes, lastCells_.begin());
  if (!screenUsable()) return;
  const std::size_t shownBytes = std::min(bytes, std::size_t(LINES) * SCREEN_COLUMNS * 2);
  bool changed = false;
  for (std::size_t at = 0; at + 1 < shownBytes; at += 2) {
    if (!forceRepaint_ && shown_[at] == cells[at] && shown_[at + 1] == cells[at + 1]) continue;
    int cell = int(at / 2);
    drawCell(cell / SCREEN_COLUMNS, cell % SCREEN_COLUMNS, cells[at], cells[at + 1]);
    shown_[at] = cells[at];
    shown_[at + 1] = cells[at + 1];
    changed = true;
  }
  forceRepaint_ = false;
  if (changed) refresh();
}

void TerminalDisplay::presentScope(std::span<const uint8_t> pixels) {
  if (!cursesActive_ || mode_ != VideoMode::SCOPE) return;
  if (!screenUsable()) return;
  const int rows = std::min(LINES, SCREEN_ROWS);
  std::vector<uint8_t> dots = brailleCells(pixels, rows);
  if (lastScope_.size() != dots.size()) lastScope_.clear();
  bool changed = false;
  int pair = colourPair(0x0F);
  for (int cell = 0; cell < SCREEN_COLUMNS * rows; ++cell) {
    if (!lastScope_.empty() && lastScope_[std::size_t(cell)] == dots[std::size_t(cell)]) continue;
    wchar_t text[2] = {wchar_t(0x2800 + dots[std::size_t(cell)]), 0};
    cchar_t c;
    setcchar(&c, text, brightColours_ ? A_NORMAL : A_BOLD, short(pair), &pair);
    mvadd_wch(cell / SCREEN_COLUMNS, cell % SCREEN_COLUMNS, &c);
    changed = true;
  }
  lastScope_ = std::move(dots);
  if (changed) refresh();
}

bool TerminalDisplay::waitForInput(std::chrono::milliseconds timeout) {
  if (!input_.empty()) return true;
  if (ended_) return false;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready = poll(&fd, 1, int(timeout.count()));
  if (ready == 0) return true;
  if (ready < 0) {
    // A signal: a changed window size arrives as a key of its own.
    if (cursesActive_) readPendingInput(false);
    return true;
  }
  if (!(fd.revents & POLLIN)) {
    ended_ = (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return !ended_;
  }
  if (!cursesActive_) return true;  // the keys wait for whoever takes the terminal next
  readPendingInput(true);
  return !ended_ || !input_.empty();
}

void TerminalDisplay::readPendingInput(bool readable) {
  int reads = 0;
  wtimeout(stdscr, 0);
  for (;;) {
    wint_t code = 0;
    int status = wget_wch(stdscr, &code);
    if (status == ERR) break;
    ++reads;
    decode(status, unsigned(code));
  }
  // A terminal that is readable but gives nothing, again and again, has been closed.
  if (readable) emptyReads_ = reads == 0 ? emptyReads_ + 1 : 0;
  if (emptyReads_ >= 3) ended_ = true;
}

void TerminalDisplay::decode(int status, unsigned code) {
  auto pushKey = [this](std::optional<PcKey> key) {
    if (key) input_.pushKey(*key);
  };
  if (status == KEY_CODE_YES) {
    if (code == KEY_RESIZE) {
      // Everything drawn afresh for the new size: the editor lays its screen out for it at its
      // next look (textRows), the scope at its next sweep.
      erase();
      forceRepaint_ = true;
      sizeMessageShown_ = false;
      lastScope_.clear();
      clearok(curscr, TRUE);
      if (mode_ == VideoMode::TEXT) presentText(lastCells_);
      return;
    }
    if (code == KEY_MOUSE) {
      MEVENT event;
      if (getmouse(&event) != OK) return;
      if (event.bstate & (WHEEL_UP | WHEEL_DOWN))
        input_.pushPress({.x = event.x * 8, .y = event.y * 8, .wheel = (event.bstate & WHEEL_UP) ? -1 : +1});
      else if (event.bstate & (PRESS_BUTTONS | RELEASE_BUTTONS | CLICK_BUTTONS))
        input_.pushPress({.x = event.x * 8, .y = event.y * 8, .released = (event.bstate & RELEASE_BUTTONS) != 0});
      return;
    }
    pushKey(namedKey(terminalKeyFor(int(code))));
    return;
  }
  if (code != 27) {
    pushKey(pcKeyForCharacter(char32_t(code)));
    return;
  }
  // Esc: alone, the start of Alt+key, or of a sequence the terminal description lacks.
  wint_t next = 0;
  int nextStatus = wget_wch(stdscr, &next);
  if (nextStatus == ERR) {
    pushKey(PcKey{27, 0});
  } else if (nextStatus == KEY_CODE_YES) {
    decode(nextStatus, unsigned(next));  // Alt with a named key: the key alone
  } else if (next == '[' || next == 'O') {
    // A sequence the terminal library did not take (the keys were defined too late for it, or
    // it has no description): read whole, a known key taken, never typed into a pattern.
    std::string sequence = readEscapeSequence(char(next));
    if (sequence == X10_MOUSE_INTRODUCER) {
      if (auto press = x10MousePress(readX10Report())) input_.pushPress(*press);
    } else if (auto press = sgrMousePress(sequence)) {
      input_.pushPress(*press);
    } else {
      pushKey(namedKey(terminalKeyForSequence(sequence)));
    }
  } else {
    pushKey(pcKeyForAlt(char32_t(next)));
  }
}

void TerminalDisplay::setCursorVisible(bool visible) {
  cursorVisible_ = visible;
  if (cursesActive_) curs_set(visible ? 1 : 0);
}

}  // namespace rux
