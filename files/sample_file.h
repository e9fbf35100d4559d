#pragma once
// Sample files: one sample per file in the samples directory, named by its slot's name. A
// SampleFileHeader, with flag bit 0 a SampleFileLoop, then the rest of the file is the sample
// data, one byte per sample (at most 65535 bytes are used).
//
// A file that is not RUX's own may be one of the sound files musicians have (WAV, AIFF, FLAC,
// Ogg Vorbis): the platform's sound-file reader decodes it, by its content, and it goes into
// the slot with the same conversion to IHertz and the same room rules. A slot named *.WAV is
// saved as a WAV file (wav_file.h) with its loop.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "files/file_record.h"
#include "model/arena_layout.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"
#include "platform/sound_file_reader.h"

namespace rux {

inline constexpr uint8_t SAMPLE_FILE_LOOP = 0x01;    // a SampleFileLoop follows the header
inline constexpr uint8_t SAMPLE_FILE_SIGNED = 0x80;  // signed data (else unsigned, 128 = silence)

struct SampleFileHeader {
  FileChars<3> signature;  // "BJH"
  WordLE rate;             // of the data, in Hz
  uint8_t flags;           // SAMPLE_FILE_LOOP, SAMPLE_FILE_SIGNED; other bits not interpreted
  uint8_t unused;          // written as 0
};
static_assert(sizeof(SampleFileHeader) == 7);
static_assert(offsetof(SampleFileHeader, rate) == 3 && offsetof(SampleFileHeader, flags) == 5);

// In bytes at the file's rate.
struct SampleFileLoop {
  WordLE start;
  WordLE end;
};
static_assert(sizeof(SampleFileLoop) == 4 && offsetof(SampleFileLoop, end) == 2);

struct SampleFile {
  uint16_t rate = 0;
  bool signedData = false;
  uint16_t loopStart = NO_LOOP;
  uint16_t loopEnd = NO_LOOP;
  std::span<const uint8_t> data;
};

// What a file's bytes hold: a sample, no sample file at all (7 bytes or less, or no "BJH"), or
// a sample file that ends inside its loop points.
enum class SampleFileCheck { SAMPLE, NOT_A_SAMPLE_FILE, CUT_SHORT };
// The file's parts into file when it holds a sample.
SampleFileCheck decodeSampleFile(std::span<const uint8_t> bytes, SampleFile& file);
// A slot's sample as saveSamples writes it: at iHertz, unsigned, as scaled in memory.
std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz);
// The same as an unsigned 8-bit mono WAV file, its loop in a smpl chunk.
std::vector<uint8_t> encodeWavSample(const Module& module, int slot, uint16_t iHertz);
// True for the slot names Save samples writes as WAV files: ending in ".WAV", in any case.
bool namesWavFile(const std::string& name);

// The most of a sound file Load samples reads: enough for the longest sample a slot holds
// at any rate the reader takes.
inline constexpr std::size_t SOUND_FILE_BYTES = 64u << 20;
// How many frames of a sound at its rate Load samples takes: what makes the longest sample.
uint64_t soundFramesFor(uint32_t rate, uint16_t iHertz);

// What a slot held before Load samples: its settings and its data (at IHertz, scaled by its
// applied volume), which it keeps when its file cannot be read.
struct KeptSample {
  SampleSlot slot;
  std::vector<uint8_t> data;
};
KeptSample keptSample(const Module& module, int slot);

// The arena part of Load samples, one slot after the other from slot 0: each slot is reset
// (its name stays) and takes an empty paragraph; a sample file's data then goes below it,
// converted to IHertz (the blocks stacked as LoadedSampleStack says).
class SampleLoadRun {
 public:
  SampleLoadRun(Module& module, uint16_t iHertz);
  void resetSlot(int slot);
  enum class Placed { FITS, CUT, TOO_LONG, NO_ROOM };
  // After resetSlot(slot): the file's sample into the slot. NO_ROOM leaves it empty; CUT
  // means a growing sample kept only what the room holds, TOO_LONG what a slot holds.
  Placed place(int slot, const SampleFile& file);
  // The same for a decoded sound file. One that is longer or faster than the arena
  // converts is first shrunk to IHertz outside it; one the slot cannot hold whole is TOO_LONG.
  Placed placeSound(int slot, DecodedSound& sound);
  // After resetSlot(slot): the slot as it was before the run, where the room holds it (false:
  // it stays empty).
  bool restore(int slot, const KeptSample& kept);

 private:
  Module& module_;
  uint16_t iHertz_;
  LoadedSampleStack stack_;
};

// Samples/Load samples: every slot reset (its name stays) and reloaded from the file its name
// gives in the samples directory, converted to IHertz: RUX's own sample files, and the sound
// files sounds reads. A slot whose file has gone, or cannot be read, keeps the sample it had.
// Refused while music plays.
void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog,
                 const SoundFileReader& sounds);
// Samples/Save samples: every slot with data into the file its name gives (a WAV file for a
// name ending in .WAV). Slots whose names give the same file write it once, the first of them.
void saveSamples(const Module& module, const ConfigBlock& config, UserDialog& dialog);

}  // namespace rux
