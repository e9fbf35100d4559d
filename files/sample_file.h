#pragma once
// Sample files: one sample per file in the samples directory, named by its slot's name.
//
//   offset   size  field
//   0        3     signature "BJH"
//   3        2     rate of the data in Hz
//   5        1     flags: bit 0 loop points follow; bit 7 the data is signed (else unsigned,
//                  128 = silence); other bits not interpreted
//   6        1     not interpreted (written as 0)
//   7        4     with flag bit 0 only: loop start, loop end, in bytes at the file's rate
//   7 or 11  rest  sample data, one byte per sample (at most 65535 bytes are used)
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "model/arena_layout.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

struct SampleFile {
  uint16_t rate = 0;
  bool signedData = false;
  uint16_t loopStart = NO_LOOP;
  uint16_t loopEnd = NO_LOOP;
  std::span<const uint8_t> data;
};

// The file's parts, or nothing when it is not a sample file (7 bytes or less, or no "BJH").
std::optional<SampleFile> decodeSampleFile(std::span<const uint8_t> bytes);
// A slot's sample as saveSamples writes it: at iHertz, unsigned, as scaled in memory.
std::vector<uint8_t> encodeSampleFile(const Module& module, int slot, uint16_t iHertz);

// The arena part of Load samples, one slot after the other from slot 0: each slot is reset
// (its name stays) and takes an empty paragraph; a sample file's data then goes below it,
// converted to IHertz (the blocks stacked as LoadedSampleStack says).
class SampleLoadRun {
 public:
  SampleLoadRun(Module& module, uint16_t iHertz);
  void resetSlot(int slot);
  enum class Placed { FITS, CUT, NO_ROOM };
  // After resetSlot(slot): the file's sample into the slot. NO_ROOM leaves it empty; CUT
  // means a growing sample kept only what the room holds.
  Placed place(int slot, const SampleFile& file);

 private:
  Module& module_;
  uint16_t iHertz_;
  LoadedSampleStack stack_;
};

// Samples/Load samples: every slot reset (its name stays) and reloaded from the file its name
// gives in the samples directory, converted to IHertz. Refused while music plays.
void loadSamples(Module& module, Engine& engine, const ConfigBlock& config, EditorState& state, UserDialog& dialog);
// Samples/Save samples: every slot with data into the file its name gives.
void saveSamples(const Module& module, const ConfigBlock& config, UserDialog& dialog);

}  // namespace rux
