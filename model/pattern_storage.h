#pragma once
// Inserting and deleting rows of one pattern, as the editor, the block operations and pattern
// files do: the arena layout makes or frees the room (moving every later pattern), and the
// inserted rows get their contents here. The caller holds the engine lock while music
// plays: the player reads these rows.
#include <cstdint>

#include "model/module.h"

namespace rux {

// Inserts count rows before row index at (0 .. rows + 1) of pattern. Each new row holds no
// note, the previous row's sample number on each track (volume bits cleared), no effect and
// volume 64. Inserting after the endRow (at = rows + 1) makes the last new row the endRow
// and turns the former endRow's end marks into "no note". Refused (false, nothing changed)
// when at is out of range, count is 0, the pattern would pass 65535 rows, or the arena has
// fewer than count free paragraphs.
bool insertRows(Module& module, int pattern, uint32_t at, uint32_t count);

// Removes the count rows from row index at of pattern; the endRow never goes. Refused
// (false, nothing changed) when the rows do not all lie before the endRow; a count of 0
// changes nothing and succeeds.
bool deleteRows(Module& module, int pattern, uint32_t at, uint32_t count);

}  // namespace rux
