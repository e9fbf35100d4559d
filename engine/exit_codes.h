#pragma once
// The exit codes of rux and of ruxtool, which batch files and scripts test: each number means
// one thing, whichever layer ends the program with it.

namespace rux {

// rux.
inline constexpr int EXIT_OK = 0;  // the editor said goodbye, or the song played
inline constexpr int EXIT_BAD_PARAMETER = 1;
inline constexpr int EXIT_HELP_SHOWN = 2;
inline constexpr int EXIT_NOT_ENOUGH_MEMORY = 3;
inline constexpr int EXIT_NO_TERMINAL = 4;
inline constexpr int EXIT_PROGRAM_NOT_FOUND = 5;  // "Can't find EXE."
// Play-only mode's refusals. A missing song shares 5 with the missing program.
inline constexpr int EXIT_FILE_NOT_FOUND = 5;
inline constexpr int EXIT_SONG_TOO_LARGE = 6;
inline constexpr int EXIT_SONG_TOO_NEW = 7;
inline constexpr int EXIT_DESQVIEW = 8;
inline constexpr int EXIT_MIDI_SILENT = 9;  // the MPU, or the Sound Blaster's MIDI port
inline constexpr int EXIT_AKAI_SILENT = 10;
inline constexpr int EXIT_SOUND_BLASTER_SILENT = 11;
inline constexpr int EXIT_SONG_CUT_SHORT = 12;
// A file of no kind RUX plays (by its extension), or a foreign module its importer refuses.
inline constexpr int EXIT_NOT_A_SONG = 13;

// ruxtool.
inline constexpr int TOOL_EXIT_OK = 0;
inline constexpr int TOOL_EXIT_FAILED = 1;  // the song was refused, or the output not written
inline constexpr int TOOL_EXIT_USAGE = 2;   // wrong arguments or options
// The import went through with "Error while converting." messages: the output was written, of
// a song that lacks what the file could not give.
inline constexpr int TOOL_EXIT_DAMAGED_IMPORT = 3;

}  // namespace rux
