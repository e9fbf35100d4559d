/*
 * Checks the editor's text windows by reading back the characters and colours they leave on the
 * screen, and the line editor by the text it returns. Each test starts its own harness and runs it
 * once, so that there is a drawn screen for a window to cover and give back. The calls that wait
 * for input block, so their keys are either queued beforehand or pushed from an idle hook while
 * they wait. The count of inputs still pending afterwards shows whether a call took just the keys
 * meant for it.
 */
#include <gtest/gtest.h>

#include "editor/input_wait.h"
#include "editor/windows.h"
#include "editor_harness.h"

namespace rux {
namespace {

// The text has 14 characters. With two spaces on each side and the two borders that makes 20
// cells, columns 29 to 48, and the five rows 23 to 27 put the text in the middle, on row 25.
TEST(Windows, MessageWindowGeometry) {
  EditorHarness h;
  h.run();
  // A copy, taken before the window opens; s below is a reference and follows the live screen.
  Screen before = h.screen;
  showMessage(h.editor, "Out of memory!");
  const Screen& s = h.screen;
  EXPECT_EQ(s.character(23, 29), 0xC9);
  EXPECT_EQ(s.character(23, 48), 0xBB);
  EXPECT_EQ(s.character(27, 29), 0xC8);
  EXPECT_EQ(s.character(27, 48), 0xBC);
  EXPECT_EQ(s.character(23, 30), 0xCD);
  EXPECT_EQ(s.character(25, 29), 0xBA);
  EXPECT_EQ(h.text(25, 30, 18), "  Out of memory!  ");
  EXPECT_EQ(s.attribute(23, 29), s.colour(COLOUR_WINDOW_BORDER));
  EXPECT_EQ(s.attribute(25, 31), s.colour(COLOUR_WINDOW_BACKGROUND));
  // The shadow: column 49 of rows 24..28 and row 28 from column 30 to 49, attributes only.
  for (int r = 24; r <= 28; ++r) EXPECT_EQ(s.attribute(r, 49), s.colour(COLOUR_WINDOW_SHADOW)) << r;
  for (int c = 30; c <= 49; ++c) EXPECT_EQ(s.attribute(28, c), s.colour(COLOUR_WINDOW_SHADOW)) << c;
  // The shadow recolours cells but keeps the characters under them. It lies one cell down and to
  // the right, so the two corner cells checked next stay free of it.
  EXPECT_EQ(s.character(28, 30), before.character(28, 30));
  EXPECT_NE(s.attribute(23, 49), s.colour(COLOUR_WINDOW_SHADOW));
  EXPECT_NE(s.attribute(28, 29), s.colour(COLOUR_WINDOW_SHADOW));
  EXPECT_EQ(h.state.screenState, SCREEN_WINDOW);
  closeWindow(h.editor);
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  EXPECT_TRUE(std::equal(s.cells().begin(), s.cells().end(), before.cells().begin()));
}

TEST(Windows, LongMessageKeepsItsStartAndEndInsideTheScreen) {
  EditorHarness h;
  h.run();
  // Both replacements are as long as what they replace, so the path stays at 100 characters. The
  // whole message is then 6 + 100 + 11 = 117 characters, too many for an 80-column screen.
  std::string path(100, 'x');
  path.replace(0, 5, "/home");
  path.replace(90, 10, "/SONG.RXM\"");
  showMessage(h.editor, "File \"" + path + " not found!");
  EXPECT_EQ(h.screen.character(23, 0), 0xC9);
  EXPECT_EQ(h.screen.character(23, 78), 0xBB);
  // The window covers columns 0 to 78, which leaves column 79 for the shadow. Less two borders and
  // four spaces, 73 cells remain for the text, starting at column 3.
  std::string shown = h.text(25, 3, 73);
  EXPECT_EQ(shown.substr(0, 11), "File \"/home");
  EXPECT_NE(shown.find("..."), std::string::npos);
  EXPECT_EQ(shown.substr(73 - 21), "/SONG.RXM\" not found!");
  closeWindow(h.editor);
}

TEST(Windows, MessageAndWaitConsumesOneKey) {
  EditorHarness h;
  h.run();
  // Two keys are queued so that the count afterwards can tell one key taken from a whole queue
  // emptied.
  h.type("xy");
  messageAndWait(h.editor, "Can't delete while playing!");
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
  EXPECT_EQ(h.display.pendingInputs(), 1u);
}

TEST(Windows, PromptGeometryAndDefault) {
  EditorHarness h;
  h.run();
  std::string seen;
  int cursorAttribute = -1;
  // The hook runs while prompt waits, the only time its window can be seen. The test on seen makes
  // the first pass alone record and press Enter.
  h.display.setIdleHook([&](HeadlessDisplay&) {
    if (seen.empty()) {
      seen = h.text(25, 31, 17);
      // The border is at column 31, the label starts at 34 and the three digits fill 42 to 44, so
      // the cursor is at 45.
      cursorAttribute = h.screen.attribute(25, 45);
      h.key(KEY_ENTER);
    }
    return true;
  });
  std::string answer = prompt(h.editor, {.upperCase = true, .digitsOnly = true}, 3, "Volume: ", "100");
  EXPECT_EQ(answer, "100");
  EXPECT_EQ(seen, "\xBA  Volume: 100  \xBA");
  EXPECT_EQ(cursorAttribute, h.screen.colour(COLOUR_WINDOW_CURSOR));
  EXPECT_EQ(h.state.screenState, SCREEN_NORMAL);
}

// The keys go in, and text and accepted are what must come out. A cancelled edit gives an empty
// text, not the offered one.
struct LineCase {
  const char* name;
  LineFlags flags;
  int maxLength;
  const char* initial;
  std::vector<PcKey> keys;
  const char* text;
  bool accepted;
};

class LineEditRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEditRules, Answer) {
  const LineCase& c = GetParam();
  EditorHarness h;
  h.run();
  for (PcKey k : c.keys) h.display.pushKey(k);
  // A cell index, row * 80 + column, that names the cell before the field: 2040 is row 25, column
  // 40, and the text begins at column 41.
  int start = 25 * 80 + 40;
  h.screen.putText(25, 41, c.initial);
  LineResult r = lineEdit(h.editor, start, c.flags, c.maxLength, c.initial);
  EXPECT_EQ(r.text, c.text);
  EXPECT_EQ(r.accepted, c.accepted);
  // After Esc the field is blanked, so there is no text to compare; EscBlanksTheField covers that.
  if (c.accepted) {
    EXPECT_EQ(h.text(25, 41, std::string(c.text).size()), c.text);
  }
  // A leftover key means that lineEdit returned before the case's last key, even if the text
  // happens to be right.
  EXPECT_EQ(h.display.pendingInputs(), 0u) << "the edit ended early";
}

PcKey ch(char c) { return {uint8_t(c), 0}; }
const PcKey ENTER{KEY_ENTER, 0}, ESC{KEY_ESC, 0}, BACK{KEY_BACKSPACE, 0}, CTRL_X{KEY_CTRL_X, 0};
// Ctrl+H, which many terminals send for Backspace (RUX takes it for Ctrl+Backspace).
const PcKey CTRL_H{KEY_CTRL_BACKSPACE, 0};
// Neither adds text nor moves the insertion point: in mouseAndArrows both leave "ab" as it was.
const PcKey CLICK{MOUSE_EVENT, 0}, LEFT{0, SCAN_LEFT};
// With yesNo a letter n ends the edit without Enter, while Backspace and other characters leave
// the offered Y. Ctrl+X still empties it.
const LineFlags YES_NO{.upperCase = true, .yesNo = true};
const LineFlags DIGITS{.upperCase = true, .digitsOnly = true};
// The dot is let through as a character and the number's form is not checked: the dots case gets
// ".1.." back.
const LineFlags DIGITS_DOT{.upperCase = true, .digitsOnly = true, .allowDot = true};

INSTANTIATE_TEST_SUITE_P(
    Flags, LineEditRules,
    ::testing::Values(
        LineCase{"yesNoN", YES_NO, 1, "Y", {ch('n')}, "N", true},
        LineCase{"yesNoBackspace", YES_NO, 1, "Y", {BACK, ENTER}, "Y", true},
        LineCase{"yesNoOther", YES_NO, 1, "Y", {ch('q'), ch('1'), ENTER}, "Y", true},
        LineCase{"yesNoEsc", YES_NO, 1, "Y", {ESC}, "", false},
        LineCase{"yesNoCtrlX", YES_NO, 1, "Y", {CTRL_X, ENTER}, "", true},
        LineCase{"digits", DIGITS, 3, "", {ch('1'), ch('.'), ch('a'), ch('2'), ENTER}, "12", true},
        LineCase{"dots", DIGITS_DOT, 7, "", {ch('.'), ch('1'), ch('.'), ch('.'), ENTER}, ".1..", true},
        LineCase{"upperCase", {.upperCase = true}, 5, "", {ch('a'), ch('z'), ch('{'), ENTER}, "AZ{", true},
        LineCase{"asTyped", {}, 5, "", {ch('a'), ch('B'), ENTER}, "aB", true},
        LineCase{"tooLong", {}, 3, "ab", {ch('c'), ch('d'), ENTER}, "abc", true},
        LineCase{"tooLongThenCtrlX", {}, 3, "abc", {ch('d'), CTRL_X, ch('e'), ENTER}, "e", true},
        LineCase{"backspace", {}, 5, "abc", {BACK, BACK, ch('x'), ENTER}, "ax", true},
        LineCase{"mouseAndArrows", {}, 5, "ab", {CLICK, LEFT, ENTER}, "ab", true},
        LineCase{"esc", {}, 5, "abc", {ch('d'), ESC}, "", false},
        LineCase{"ctrlHDeletes", {.upperCase = true}, 8, "SONGX", {CTRL_H, ENTER}, "SONG", true},
        LineCase{"ctrlHInNumbers", DIGITS, 3, "100", {CTRL_H, CTRL_H, ch('5'), ENTER}, "15", true},
        // A number typed first replaces the offered one; Enter keeps it.
        LineCase{"numberTypedFirst", DIGITS_DOT, 7, "125.000", {ch('1'), ch('4'), ch('0'), ENTER}, "140", true},
        LineCase{"numberOffered", DIGITS_DOT, 7, "125.000", {ENTER}, "125.000", true},
        LineCase{"numberEditedFirst", DIGITS, 3, "100", {BACK, ch('5'), ENTER}, "105", true},
        LineCase{"numberThenMore", DIGITS, 5, "8448", {ch('4'), ch('4'), ch('1'), ENTER}, "441", true},
        LineCase{"textNotReplaced", {}, 8, "SONG", {ch('2'), ENTER}, "SONG2", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A line of more characters than its cells shows its end after a '«', the cursor in its last
// cell, and writes nothing beyond the field; shortened again it shows whole.
TEST(Windows, ALongLineScrollsWithinItsField) {
  EditorHarness h;
  h.run();
  // 78 characters for a field of ten cells. One cell goes to the mark and one to the cursor, which
  // leaves eight for the end of the name, just enough for -THE-END.
  const std::string name = std::string(70, 'A') + "-THE-END";
  std::vector<std::string> seen;
  int cursorAttribute = -1;
  // The size of seen serves as the stage: each pass records what the previous key led to, then
  // presses the next one.
  h.display.setIdleHook([&](HeadlessDisplay&) {
    if (seen.size() == 0) {
      seen.push_back(h.text(25, 0, 80));
      cursorAttribute = h.screen.attribute(25, 29 + 10 + 9);  // the field's last cell
      h.key('X');
    } else if (seen.size() == 1) {
      seen.push_back(h.text(25, 0, 80));
      h.key(KEY_CTRL_X);
    } else if (seen.size() == 2) {
      seen.push_back(h.text(25, 0, 80));
      h.key(KEY_ENTER);
    }
    return true;
  });
  // Ten cells, a hundred characters.
  LineResult answer = promptLine(h.editor, {.upperCase = true}, 10, "Filename: ", name, 100);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[0].find("Filename: \xAE-THE-END   \xBA"), std::string::npos) << seen[0];
  EXPECT_EQ(cursorAttribute, h.screen.colour(COLOUR_WINDOW_CURSOR));
  EXPECT_NE(seen[1].find("Filename: \xAETHE-ENDX   \xBA"), std::string::npos) << seen[1];
  // Ctrl+X empties the whole line, not just the visible part. The 13 spaces are the one after the
  // colon, the ten cells and the two before the border.
  EXPECT_NE(seen[2].find("Filename:" + std::string(13, ' ') + "\xBA"), std::string::npos) << seen[2];
  EXPECT_TRUE(answer.accepted);
  EXPECT_EQ(answer.text, "");
  // From here the keys are queued ahead, so the hook is no longer needed.
  h.display.setIdleHook({});
  h.key('X');
  h.key(KEY_ESC);
  const LineResult cancelled = promptLine(h.editor, {.upperCase = true}, 10, "Filename: ", name, 100);
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.text, "");
}

TEST(Windows, EscBlanksTheField) {
  EditorHarness h;
  h.run();
  h.screen.putText(25, 41, "abc");
  h.key(KEY_ESC);
  lineEdit(h.editor, 25 * 80 + 40, {}, 5, "abc");
  EXPECT_EQ(h.text(25, 41, 3), "   ");
}

TEST(Windows, SecondWindowDoesNotSaveAgain) {
  EditorHarness h;
  h.run();
  Screen before = h.screen;
  showMessage(h.editor, "First");
  showMessage(h.editor, "A second, longer message");
  // One close for two windows. Had the second one saved the screen as well, it would have saved
  // the first window, and that would come back here.
  closeWindow(h.editor);
  EXPECT_TRUE(std::equal(h.screen.cells().begin(), h.screen.cells().end(), before.cells().begin()));
}

TEST(Windows, NothingRepaintedUnderAnOpenWindow) {
  EditorHarness h;
  h.run();
  // A pass of the input wait without input repaints the meters ...
  h.display.setIdleHook([&](HeadlessDisplay& d) {
    d.pushCharacter('a');
    return true;
  });
  h.screen.putText(16, 12, "XXXX");
  EXPECT_EQ(waitInput(h.editor), 'a');
  EXPECT_EQ(h.text(16, 12, 4), "    ");
  // ... but not while a window is open, and a mouse press is not reported then.
  showMessage(h.editor, "Wait");
  h.screen.putText(16, 12, "XXXX");
  // The hook's 'a' is what waitInput returns below, and no input is left pending, so the click was
  // taken and dropped.
  h.click(0, 8);
  EXPECT_EQ(waitInput(h.editor), 'a');
  EXPECT_EQ(h.text(16, 12, 4), "XXXX");
  EXPECT_EQ(h.display.pendingInputs(), 0u);
}

}  // namespace
}  // namespace rux
