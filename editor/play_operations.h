#pragma once
// The play commands of the keys and the Play menu (registerPlayOperations): besides play song,
// pattern, repeat, scope and stop, the song or the pattern from the cursor's row, the row
// under the cursor, and the record switch. A key that has nothing to play says so on the
// message line.
#include <string_view>

namespace rux {

inline constexpr std::string_view ROW_WHILE_PLAYING_TEXT = "A row is heard on its own while no song plays.";
inline constexpr std::string_view END_ROW_PLAYS_NOTHING_TEXT = "The end row plays nothing: put the cursor on a row.";

}  // namespace rux
