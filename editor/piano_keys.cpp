/*
 * Switches piano keys on and off, steps their octave, edit step and current sample, and paints
 * these values. Octave and edit step live in the configuration, while the sample is the name slot
 * in the editor state. The switch, octave and step operations only set REFRESH_NOTE_KEYBOARD and
 * leave the painting for later.
 */
#include "editor/piano_keys.h"

#include "editor/editing_operations.h"
#include "editor/name_editor.h"
#include "engine/number_text.h"

namespace rux {

namespace {

constexpr int FIELDS_ROW = 9;
constexpr int FIELDS_COLUMN = 45;
constexpr std::string_view BLANK_FIELD = "          ";
// Where the compact screen's status line has them, in one line.
constexpr int STATUS_LINE_COLUMN = 58;

void fieldsChanged(Editor& e) { e.state.refreshMask |= REFRESH_NOTE_KEYBOARD; }

void togglePianoKeys(Editor& e) {
  e.config.setPianoKeys(!e.config.pianoKeys());
  fieldsChanged(e);
}

// The octave, edit step and sample keys belong to piano keys: with RUX's letters they do
// nothing.
template <int Change>
void changeOctave(Editor& e) {
  if (!e.config.pianoKeys()) return;
  e.config.setPianoOctave(e.config.pianoOctave() + Change);
  fieldsChanged(e);
}

// Change is a template argument, so each direction becomes its own plain function of Editor&, as
// the operation table takes them.
template <int Change>
void changeEditStep(Editor& e) {
  if (!e.config.pianoKeys()) return;
  e.config.setEditStep(e.config.editStep() + Change);
  fieldsChanged(e);
}

// The current sample is the slot under the sample-name cursor, which moves with it.
template <int Change>
void changeSample(Editor& e) {
  if (!e.config.pianoKeys()) return;
  // The edit cursor is taken down while the old slot is still current and drawn again once the new
  // one is chosen.
  hideEditCursor(e);
  chooseNameSlot(e.state, nameSlot(e.state) + Change);
  showEditCursor(e);
}

}  // namespace

void paintPianoKeyFields(Editor& e) {
  const bool on = e.config.pianoKeys();
  const std::string octave = decimalText(uint16_t(e.config.pianoOctave()), 1);
  const std::string step = decimalText(uint16_t(e.config.editStep()), 2);
  const std::string sample = hexByteText(uint8_t(nameSlot(e.state)));
  const ScreenLayout& layout = e.screen.layout();
  if (layout.topBoxes) {
    const std::string lines[] = {"Piano keys", "Octave:  " + octave, "Step:   " + step, "Sample: " + sample};
    // Each text is 10 characters, like BLANK_FIELD ("Step:   " plus two digits), so either one
    // overwrites the whole field, columns 45 to 54.
    for (int i = 0; i < 4; ++i)
      e.screen.putText(FIELDS_ROW + i, FIELDS_COLUMN, on ? std::string_view(lines[i]) : BLANK_FIELD);
  } else if (layout.statusLine != NOT_SHOWN) {
    // Octave 4, step 1 and sample 31 give "Oct 4 Step 01 Smp 1F". The line is built even when
    // piano keys are off, because its length tells how many cells to blank.
    const std::string line = "Oct " + octave + " Step " + step + " Smp " + sample;
    e.screen.putText(layout.statusLine, STATUS_LINE_COLUMN, on ? line : std::string(line.size(), ' '));
  }
}

void registerPianoKeyOperations(OperationTable& table) {
  table.define(Operation::TOGGLE_PIANO_KEYS, togglePianoKeys);
  table.define(Operation::OCTAVE_DOWN, changeOctave<-1>);
  table.define(Operation::OCTAVE_UP, changeOctave<+1>);
  table.define(Operation::EDIT_STEP_DOWN, changeEditStep<-1>);
  table.define(Operation::EDIT_STEP_UP, changeEditStep<+1>);
  table.define(Operation::PREVIOUS_SAMPLE, changeSample<-1>);
  table.define(Operation::NEXT_SAMPLE, changeSample<+1>);
}

}  // namespace rux
