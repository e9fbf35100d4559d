/*
 * Asks for a new row count for the current pattern and carries it out. setPatternLength reads the
 * answer, turns away a cut while a song plays, lets the note question stop it, and then has
 * setPatternRows change the module under the engine lock. The out-of-memory message, the
 * repainting and the naming of the change come after that lock is released.
 */
#include "editor/pattern_length.h"

#include <mutex>
#include <string>

#include "editor/editing_operations.h"
#include "editor/growth_follow.h"
#include "editor/pattern_editor.h"
#include "editor/song_answers.h"
#include "editor/undo_commands.h"
#include "editor/windows.h"
#include "engine/number_text.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"

namespace rux {

namespace {

constexpr LineFlags LENGTH_FLAGS{.upperCase = true, .digitsOnly = true};
constexpr LineFlags QUESTION_FLAGS{.upperCase = true, .yesNo = true};
constexpr int LENGTH_DIGITS = 5;

// The rows to drop hold notes: only "Y" lets them go.
bool mayDropRows(Editor& e, int pattern, int rows) {
  if (!rowsHoldNotes(e.module, pattern, rows)) return true;
  return prompt(e, QUESTION_FLAGS, 1, DROP_NOTES_QUESTION, "N") == "Y";
}

}  // namespace

bool rowsHoldNotes(const Module& module, int pattern, int from) {
  for (int row = from; row < module.patterns[pattern].rows; ++row)
    for (int track = 0; track < int(TRACKS); ++track)
      if (isNoteByte(module.event(pattern, uint32_t(row), track).note())) return true;
  return false;
}

bool setPatternRows(Module& module, int pattern, int rows) {
  const int before = module.patterns[pattern].rows;
  // Going from 64 to 48 rows deletes 16 rows starting at index 48.
  if (rows < before) return deleteRows(module, pattern, uint32_t(rows), uint32_t(before - rows));
  if (rows == before) return true;
  const uint32_t added = uint32_t(rows - before);
  // The rows go in at index before, where the endRow stands, so it ends up behind them. roomToGrow
  // comes first so that insertRows is not tried on a full arena.
  if (!roomToGrow(module, added) || !insertRows(module, pattern, uint32_t(before), added)) return false;
  for (int row = before; row < rows; ++row)
    for (int track = 0; track < int(TRACKS); ++track) module.setEvent(pattern, uint32_t(row), track, EMPTY_EVENT);
  return true;
}

void setPatternLength(Editor& e) {
  const int pattern = e.state.currentPattern;
  const int before = e.module.patterns[pattern].rows;
  const std::optional<int> rows =
      patternLengthAnswer(prompt(e, LENGTH_FLAGS, LENGTH_DIGITS, "Pattern length: ", std::to_string(before)));
  if (!rows || *rows == before) return;
  if (*rows < before) {
    if (e.engine.isPlaying()) {
      messageAndWait(e, DELETE_WHILE_PLAYING_TEXT);
      return;
    }
    if (!mayDropRows(e, pattern, *rows)) return;
  }
  bool done;
  {
    // GrowthFollow is built before the rows change and follows afterwards, with the lock held
    // throughout. The block ends before messageAndWait, so no message waits with the mutex held.
    std::lock_guard lock(e.engine.mutex());
    GrowthFollow growth(e.module, pattern);
    done = setPatternRows(e.module, pattern, *rows);
    growth.follow(e.module, e.engine, uint32_t(before));
  }
  if (!done) {
    messageAndWait(e, OUT_OF_MEMORY_TEXT);
    return;
  }
  withCursorHidden(e, [&] { fitViewToPattern(e.state, e.module); });
  e.state.refreshMask |= REFRESH_PATTERN | REFRESH_LENGTH | REFRESH_FREE_MEMORY | REFRESH_ROW_NUMBER;
  nameChange(e, "Length of pattern " + decimalText(uint16_t(pattern), 3) + ": " + std::to_string(*rows) + " rows");
}

}  // namespace rux
