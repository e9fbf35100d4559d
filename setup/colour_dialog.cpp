#include "setup/colour_dialog.h"

#include <array>
#include <string>

#include "editor/input_wait.h"
#include "editor/windows.h"
#include "engine/number_text.h"

namespace rux {

namespace {

// Where the dialog draws: the grid of attribute b × 16 + f at row GRID_ROW + b, column
// GRID_COLUMN + f, the role names one a row from NAME_ROW.
constexpr int GRID_ROW = 20;
constexpr int GRID_COLUMN = 40;
constexpr int NAME_ROW = 12;
constexpr int NAME_COLUMN = 15;
constexpr int ROLE_MARK_COLUMN = 13;
constexpr uint8_t GRID_CHARACTER = 254;  // ■
constexpr uint8_t ROLE_MARK = 26;        // →
constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// The roles being chosen: a copy of the configured colours, the current role and its
// background b and foreground f.
struct ColourChoice {
  std::array<uint8_t, COLOUR_ROLES> colours;
  int role = 0;
  int background = 0;
  int foreground = 0;

  uint8_t attribute() const { return uint8_t(background * 16 + foreground); }
  // Adding COLOUR_ROLES before the remainder keeps a step back from role 0 in range: with 24
  // roles, −1 becomes 23. The role's attribute is then split into its halves: 0x1E gives
  // background 1 and foreground 14.
  void take(int newRole) {
    role = (newRole + COLOUR_ROLES) % COLOUR_ROLES;
    background = colours[role] >> 4;
    foreground = colours[role] & 0x0F;
  }
  void store() { colours[role] = attribute(); }
  // Acts on a key; false when it ends the choice.
  bool handle(PcKey key);
};

bool ColourChoice::handle(PcKey key) {
  // Ordinary keys have scan code 0 and are told apart by character; for the others only the scan
  // code counts.
  if (key.scan == 0) {
    switch (key.character) {
      case KEY_ENTER:
      case KEY_ESC: return false;
      case KEY_TAB:
        store();
        take(role - 1);
        break;
      case ' ':
        store();
        take(role + 1);
        break;
      default: break;
    }
    return true;
  }
  switch (key.scan) {
    // Adding 15 is a step back modulo 16 without a negative remainder: 0 goes to 15, and 5 goes to
    // 4.
    case SCAN_UP: background = (background + 15) % 16; break;
    case SCAN_DOWN: background = (background + 1) % 16; break;
    case SCAN_LEFT: foreground = (foreground + 15) % 16; break;
    case SCAN_RIGHT: foreground = (foreground + 1) % 16; break;
    default: break;
  }
  return true;
}

void drawGrid(Screen& s) {
  s.putText(GRID_ROW - 2, GRID_COLUMN, HEX_DIGITS);
  for (int b = 0; b < 16; ++b) {
    s.putText(GRID_ROW + b, GRID_COLUMN - 2, std::string(1, HEX_DIGITS[b]));
    for (int f = 0; f < 16; ++f) s.setCell(GRID_ROW + b, GRID_COLUMN + f, GRID_CHARACTER, uint8_t(b * 16 + f));
  }
  for (int role = 0; role < COLOUR_ROLES; ++role) s.putText(NAME_ROW + role, NAME_COLUMN, COLOUR_ROLE_NAMES[role]);
}

// The marks of the role and of its colour; on a screen lower than the dialog the role's line
// and the colour's row of the grid stay in view, the row the arrows move last.
void showMarks(Screen& s, const ColourChoice& c, bool shown) {
  s.keepWindowRowInView(NAME_ROW + c.role);
  s.keepWindowRowInView(GRID_ROW + c.background);
  s.setCharacter(NAME_ROW + c.role, ROLE_MARK_COLUMN, shown ? ROLE_MARK : ' ');
  s.setCharacter(GRID_ROW + c.background, GRID_COLUMN + c.foreground, shown ? '*' : GRID_CHARACTER);
}

}  // namespace

void colourDialog(Editor& e) {
  openWindow(e, 10, 10, 58, 37);
  drawGrid(e.screen);
  ColourChoice choice;
  for (int role = 0; role < COLOUR_ROLES; ++role) choice.colours[role] = e.config.colour(role);
  choice.take(0);
  PcKey key;
  do {
    e.screen.putText(15, 43, "Color: " + hexByteText(choice.attribute()));
    showMarks(e.screen, choice, true);
    key = waitKey(e);
    showMarks(e.screen, choice, false);
  } while (choice.handle(key));
  // The role edited last has not been stored yet, because handle returns on Enter and Esc without
  // doing so. After Esc the whole copy is dropped.
  choice.store();
  if (key.character == KEY_ENTER)
    for (int role = 0; role < COLOUR_ROLES; ++role) e.config.setColour(role, choice.colours[role]);
  closeWindow(e);
  e.screen.setColours(e.config.colourTable());
  e.state.refreshMask = REFRESH_ALL;
}

}  // namespace rux
