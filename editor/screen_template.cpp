// The editor screen as RUX paints it before any value is written: every label and frame, and
// the colour role of every cell.
#include <cstdlib>
#include <string>
#include <string_view>

#include "editor/screen.h"
#include "model/cp437.h"

namespace rux {

namespace {

// The entries of ROWS cover screen rows 0 to 49 without a gap, and the constructor relies on that:
// a row that no entry covers would keep the zero bytes both arrays start with.
struct TemplateRow {
  int first;  // first screen row of the entry
  int last;   // last screen row (rows 15..18 and 22..37 repeat one entry)
  std::string_view text;
  // Colour runs: "first-last letter" or "column letter", separated by spaces.
  std::string_view colours;
};

// A letter is 'A' plus a colour role, so D is role 3 (COLOUR_INFO_TEXTS) and E is role 4
// (COLOUR_INFO_DATA). The run 12-16E is the five cells that the five-digit PHertz and IHertz
// values fill from column 12.
constexpr std::string_view INFO_ROW_COLOURS = "0C 1-11D 12-16E 17-40D 41-43E 44-55D 56C 57-58A 59H 60-78G 79H";
// Differs from INFO_ROW_COLOURS in the first value field, which is three cells wide (12-14E) for
// values such as the volume or On and Off.
constexpr std::string_view COUNT_ROW_COLOURS = "0C 1-11D 12-14E 15-40D 41-43E 44-55D 56C 57-58A 59H 60-78G 79H";
// The name fields start at columns 6, 26, 46 and 66, the step of 20 that paintSampleNames uses.
// The last field has 13 cells instead of 15 because the frame stands in column 79.
constexpr std::string_view SAMPLE_ROW_COLOURS = "0I 1-5P 6-20Q 21-25P 26-40Q 41-45P 46-60Q 61-65P 66-78Q 79I";
constexpr std::string_view BLANK_ROW =
    "                                                                                ";

// Text, colour runs and the columns used by the status area must agree, because putText leaves the
// attributes alone and a value takes the colour of the cells it lands on. The tempo, written at
// row 2 from column 48 as "120.000", fills 48-50E, the point at 51D and 52-54E. Moving a field
// therefore means changing the text, its runs and the call that writes it.
const TemplateRow ROWS[] = {
    {0, 0, "       File       Play       Edit       Samples       Options       SetUp       ", "0-79B"},
    {1, 1, "┌───────────────────┐ ┌──────────────┐ ┌────────────────┐  ┌───────────────────┐",
     "0-20C 21A 22-37C 38A 39-56C 57-58A 59-79H"},
    {2, 2, "│ Clock: 000:00.000 │ │ Bar: 0001 01 │ │ Tempo:    .    │  │                   │",
     "0C 1-8D 9-11E 12D 13-14E 15D 16-18E 19D 20C 21A 22C 23-28D 29-32E 33D 34-35E 36D 37C 38A 39C "
     "40-47D 48-50E 51D 52-54E 55D 56C 57-58A 59H 60-78G 79H"},
    {3, 3, "└───────────────────┘ └──────────────┘ └────────────────┘  │                   │",
     "0-20C 21A 22-37C 38A 39-56C 57-58A 59H 60-78G 79H"},
    {4, 4, "┌───────────────────────────────────────────────────────┐  │                   │",
     "0-56C 57-58A 59H 60-78G 79H"},
    {5, 5, "│ PHertz:        Hz           Note:                     │  │                   │", INFO_ROW_COLOURS},
    {6, 6, "│ IHertz:        Hz           Pattern:                  │  │                   │", INFO_ROW_COLOURS},
    {7, 7, "│ Volume:      %              Length:                   │  │                   │", COUNT_ROW_COLOURS},
    {8, 8, "│ Free mem:       B           Signature:                │  │                   │",
     "0C 1-11D 12-17E 18-40D 41-42E 43D 44-45E 46-55D 56C 57-58A 59H 60-78G 79H"},
    {9, 9, "│ Arrange:                    Note:      001            │  │                   │", COUNT_ROW_COLOURS},
    {10, 10, "│ Link:                       Pattern:   001            │  │                   │", COUNT_ROW_COLOURS},
    {11, 11, "│ Trace:                      Order:     001            │  │                   │", COUNT_ROW_COLOURS},
    {12, 12, "│ Song:                                                 │  │                   │",
     "0C 1-7D 8-55E 56C 57-58A 59H 60-78G 79H"},
    {13, 13, "└───────────────────────────────────────────────────────┘  │                   │",
     "0-56C 57-58A 59H 60-78G 79H"},
    {14, 14, "┌───────────────────────────────────────────────────────┐  │                   │",
     "0-56I 57-58A 59H 60-78G 79H"},
    {15, 18, "│ Track #:                                      00      │  │                   │",
     "0I 1-9D 10-21K 22-24L 25-28M 29-55E 56I 57-58A 59H 60-78G 79H"},
    {19, 19, "└───────────────────────────────────────────────────────┘  └───────────────────┘", "0-56I 57-58A 59-79H"},
    {20, 20, BLANK_ROW, "0-79A"},
    {21, 21, "     ┌────────────────┬────────────────┬────────────────┬────────────────┐      ", "0-4A 5-73I 74-79A"},
    {22, 37, "     │                │                │                │                │      ",
     "0A 1-3F 4A "
     "5I 6J 7-9F 10-11J 12-13N 14J 15-17O 18J 19-20O 21J "
     "22I 23J 24-26F 27-28J 29-30N 31J 32-34O 35J 36-37O 38J "
     "39I 40J 41-43F 44-45J 46-47N 48J 49-51O 52J 53-54O 55J "
     "56I 57J 58-60F 61-62J 63-64N 65J 66-68O 69J 70-71O 72J "
     "73I 74-79A"},
    {38, 38, "     └────────────────┴────────────────┴────────────────┴────────────────┘      ", "0-4A 5-73I 74-79A"},
    {39, 39, BLANK_ROW, "0-79A"},
    {40, 40, "┌──────────────────────────────────────────────────────────────────────────────┐", "0-79I"},
    {41, 41, "│ 00:                 08:                 10:                 18:              │", SAMPLE_ROW_COLOURS},
    {42, 42, "│ 01:                 09:                 11:                 19:              │", SAMPLE_ROW_COLOURS},
    {43, 43, "│ 02:                 0A:                 12:                 1A:              │", SAMPLE_ROW_COLOURS},
    {44, 44, "│ 03:                 0B:                 13:                 1B:              │", SAMPLE_ROW_COLOURS},
    {45, 45, "│ 04:                 0C:                 14:                 1C:              │", SAMPLE_ROW_COLOURS},
    {46, 46, "│ 05:                 0D:                 15:                 1D:              │", SAMPLE_ROW_COLOURS},
    {47, 47, "│ 06:                 0E:                 16:                 1E:              │", SAMPLE_ROW_COLOURS},
    {48, 48, "│ 07:                 0F:                 17:                 1F:              │", SAMPLE_ROW_COLOURS},
    {49, 49, "└──────────────────────────────────────────────────────────────────────────────┘", "0-79I"},
};

// Applies "first-last letter" runs to one row of colour letters.
void applyColourRuns(std::string_view runs, char* letters) {
  std::size_t at = 0;
  while (at < runs.size()) {
    while (at < runs.size() && runs[at] == ' ') ++at;
    // With trailing spaces an empty run would parse as column 0 and store a zero letter in the
    // row's first cell.
    if (at >= runs.size()) break;
    char* end = nullptr;
    // The copy gives strtol a zero-terminated string that holds this run alone. For the last run
    // find returns npos, and substr then takes the rest of the text.
    std::string run(runs.substr(at, runs.find(' ', at) - at));
    long first = std::strtol(run.c_str(), &end, 10);
    long last = first;
    // For "12-16E" the first call stops at '-' and this one reads 16, leaving end on the letter E.
    // Starting at end + 1 matters, as strtol would otherwise take the '-' as a sign. For "56C" end
    // is already on the letter and last stays 56.
    if (*end == '-') last = std::strtol(end + 1, &end, 10);
    // The column limit keeps a run inside its row: letters points into one array shared by all
    // rows, so a longer run would recolour the next one.
    for (long c = first; c <= last && c < SCREEN_COLUMNS; ++c) letters[c] = *end;
    at += run.size();
  }
}

}  // namespace

ScreenTemplate::ScreenTemplate() {
  for (const TemplateRow& entry : ROWS) {
    // The conversion has to come before the text is indexed by column. A frame character takes
    // three bytes in UTF-8 but one in code page 437, so only the converted text has one byte for
    // each cell.
    std::string text = utf8ToCp437(entry.text);
    for (int row = entry.first; row <= entry.last; ++row) {
      for (int c = 0; c < SCREEN_COLUMNS; ++c) {
        // A text shorter than the row is filled up with spaces, and the loop limit cuts a longer
        // one.
        uint8_t ch = c < int(text.size()) ? uint8_t(text[c]) : ' ';
        // The track rows carry their number where the template text has '#'.
        if (ch == '#' && row >= 15 && row <= 18) ch = uint8_t('1' + row - 15);
        characters_[row * SCREEN_COLUMNS + c] = ch;
      }
      // The runs of an entry must name columns 0 to 79 between them, since a column left out keeps
      // a zero letter, which stands for no colour role.
      applyColourRuns(entry.colours, &letters_[row * SCREEN_COLUMNS]);
    }
  }
}

void ScreenTemplate::applyEgaLayout() {
  // These are cells 3200 to 3439, where the full layout has the top frame and the first two rows
  // of the sample window. The cells from 3440 on keep their contents but lie beyond EGA_CELLS. The
  // old cells are not saved, so going back takes a newly built template.
  for (int cell = 40 * SCREEN_COLUMNS; cell < 43 * SCREEN_COLUMNS; ++cell) {
    characters_[cell] = ' ';
    letters_[cell] = 'A';
  }
}

}  // namespace rux
