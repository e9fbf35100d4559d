#pragma once
// Recording while the song plays (Ctrl+R, Play menu "Record"): with the switch on, Trace on and
// a song playing, a key in the note column writes into the row being played, on the cursor's
// track, at once, and the note is heard; the cursor and the pattern window stay where Trace has
// them (no step, no growth). The word "Record" beside Trace shows the switch (on a compact
// screen without the info box, the message line says how it stands).
#include <optional>

#include "editor/editor.h"

namespace rux {

void toggleRecord(Editor& editor);
// The record mark (REFRESH_RECORD): "Record" when the switch is on, blanks when it is off.
void paintRecordMark(Editor& editor);

// A cell of a pattern.
struct PlayedCell {
  int pattern = 0;
  int row = 0;
};
// The row being played as the editor shows it (the pattern Trace shows, the row index in it);
// nothing when that row is not one of the pattern's rows. The caller holds the engine lock.
std::optional<PlayedCell> playedCell(const Editor& editor);

// The key being dispatched (Editor::key) typed into the played row, when the switch, Trace, the
// song and the cursor's column make it a recorded key; false (nothing done) otherwise, and the
// key is typed as ever.
bool recordTypedKey(Editor& editor);

}  // namespace rux
