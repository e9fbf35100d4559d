#pragma once
// Render (Alt-R): the song written as a WAV file in the modules folder, with the bytes ruxtool
// render writes for the module, the output device and PHertz (files/song_render.h). "Render
// to: " offers the name of the song's file with .WAV; a progress bar shows in the message
// window while it renders, and Esc stops it with nothing written. The file goes through a
// temporary file and a rename, so a failed write leaves an older file as it was.
#include <string>

#include "editor/editor.h"

namespace rux {

// The name Render offers: the song's file name with .WAV, NONAME.WAV before the song was
// ever loaded or saved.
std::string renderFileName(const Editor& editor);
void renderSong(Editor& editor);

}  // namespace rux
