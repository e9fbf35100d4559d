#pragma once
// The play commands of the keys and the Play menu (registerPlayOperations): besides play song,
// pattern, repeat, scope and stop, the song or the pattern from the cursor's row, the row
// under the cursor, and the record switch. A key that has nothing to play says so on the
// message line.
#include <optional>
#include <string>
#include <string_view>

#include "engine/song_setup.h"
#include "model/editor_state.h"
#include "model/module.h"

namespace rux {

inline constexpr std::string_view ROW_WHILE_PLAYING_TEXT = "A row is heard on its own while no song plays.";
inline constexpr std::string_view END_ROW_PLAYS_NOTHING_TEXT = "The end row plays nothing: put the cursor on a row.";
inline constexpr std::string_view SONG_ENDS_HERE_TEXT = "The song ends at this position.";
// "Pattern 005 is not in the order list."
std::string notInSongText(int pattern);

// Where the song starts from the cursor: in the order list the first row of the position under
// the order cursor; elsewhere the row under the note cursor, at the order position under the
// order cursor when it holds the pattern shown, else at the first that does (position 1 in
// Arrange mode, which plays the pattern shown). Nothing, with the message to show, when the row
// is the end row or no position holds the pattern.
struct CursorPlace {
  std::optional<SongPlace> place;
  std::string refusal;
};
CursorPlace songPlaceAtCursor(const EditorState& state, const Module& module);

}  // namespace rux
