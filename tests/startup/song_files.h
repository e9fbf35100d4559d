#pragma once
// Small songs written as module files in a scratch folder, and a configuration file beside
// them, for running start-up and play-only mode as the user does.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "model/config_block.h"
#include "model/module.h"
#include "model/note_event.h"
#include "tests/support/song_builder.h"

namespace rux::test {

// A scratch folder, removed at the end.
struct ScratchFolder {
  ScratchFolder();
  ~ScratchFolder();
  std::filesystem::path path;
};

// A short song: patterns 1 and 2 of `rows` rows in the order list twice, a looped sample on
// tracks 1 and 3 and a one-shot on track 2, fast enough that the whole song lasts about
// rows × 4 × 250 ticks. Samples on MIDI channels 0 and 2.
Module shortSong(int rows = 8);
// Writes the module as a module file with the given IHertz.
void writeSong(const Module& module, const std::filesystem::path& file, uint16_t iHertz);
// A configuration file with the output, the rate and the Sound Blaster port.
void writeConfig(const std::filesystem::path& file, uint8_t outputDevice, uint16_t pHertz, uint16_t iHertz);

// The song rendered the way live playback makes its frames: the engine's ticks through the
// audio device models, one frame per tick, until the song ends; and the frame the device
// holds after it (both channels for the stereo pair).
struct Rendered {
  std::vector<uint8_t> frames;
  std::vector<uint8_t> held;
  int channels = 1;
};
Rendered renderFrames(const std::filesystem::path& file, uint8_t outputDevice, uint16_t pHertz);

}  // namespace rux::test
