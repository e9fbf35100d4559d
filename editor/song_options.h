#pragma once
// The Options menu's song-wide values (tempo, master volume, song name, signature, Arrange,
// Link) and the Edit menu's pattern switching. A prompt answer that is empty or out of range
// leaves its value as it was, without a message.
#include "editor/editor.h"

namespace rux {

void setTempo(Editor& editor);
// Also while playing: the volume tables are rebuilt under the engine lock.
void setVolume(Editor& editor);
void setSongName(Editor& editor);
void setSignature(Editor& editor);
void toggleArrange(Editor& editor);
void toggleLink(Editor& editor);
// Insert and Delete: 255 is followed by 1 and 1 by 255 (the End pattern 0 is never shown).
void nextPattern(Editor& editor);
void previousPattern(Editor& editor);

}  // namespace rux
