#pragma once
// What the block operations do to the module: copy, cut and paste of a block's fields, of order
// positions, transposing, the sample of the notes, scaling and interpolating. Rows are pattern
// row indexes here; the callers have the block from markedRows (inside the pattern) and hold
// the engine lock, as the player reads these rows.
#include <cstdint>
#include <string_view>
#include <vector>

#include "editor/block_mark.h"
#include "model/module.h"

namespace rux {

// A field of an event taken from another event, and whether a field is empty (as a cleared
// cell has it: no note, sample 0, no effect with parameter 0, volume 64).
NoteEvent withField(NoteEvent event, const NoteEvent& from, BlockField field);
bool fieldEmpty(const NoteEvent& event, BlockField field);

// The block's fields, for the clipboard.
RowClip copyBlock(const Module& module, const PatternBlock& block);
// The block's fields emptied (Ctrl+X after the copy, and Ctrl+K).
void clearBlock(Module& module, const PatternBlock& block);

// Paste overwriting every field of the clip, or mixing: only fields that are empty take the
// clip's.
enum class PasteMode : uint8_t { OVERWRITE, MIX };
// The rows a paste at row index row of a pattern adds: the pattern grows, as typing on the
// endRow grows it, when the clip reaches the endRow or beyond.
uint32_t pasteGrowth(const Module& module, int pattern, int row, const RowClip& clip);
// Pastes the clip at row index row (0..rows) of pattern, its first track on track (0..3); the
// tracks past track 4 are left out. False, with nothing changed, when the growth does not fit
// the arena with one paragraph to spare.
bool pasteClip(Module& module, int pattern, int row, int track, const RowClip& clip, PasteMode mode);

// Every note of the block's note fields by semitones up (or down); a note that would leave
// octaves 1..9, or that names no semitone, stays. Returns how many stayed.
int transposeBlock(Module& module, const PatternBlock& block, int semitones);
// Every note of the block (its note or sample field in the block) gets the sample; returns how
// many notes there were.
int setBlockSample(Module& module, const PatternBlock& block, uint8_t sample);
// The volumes of the block's volume fields times percent / 100, rounded, at most 64; a volume
// above 0 stays at least 1, as typed volumes do.
void scaleBlockVolumes(Module& module, const PatternBlock& block, int percent);
uint8_t scaledVolume(uint8_t volume, int percent);
// The volumes and the effect parameters of the block's rows between its first and last row
// (both kept) in even steps from the first row's to the last row's. An effect field is
// interpolated where both ends hold the same effect letter (the rows between get it too);
// returns the tracks whose effect fields were left for want of that.
struct Interpolation {
  int volumeTracks = 0;
  int effectTracks = 0;
  int unlikeEffects = 0;
};
Interpolation interpolateBlock(Module& module, const PatternBlock& block);

// ---- order positions
std::vector<uint8_t> copyPositions(const Module& module, const PositionBlock& block);
// The positions go; those after them move up, and the list ends in empty positions.
void removePositions(Module& module, const PositionBlock& block);
// The values from position at on, as far as the list goes; mixing writes only positions that
// hold 0.
void pastePositions(Module& module, int at, const std::vector<uint8_t>& values, PasteMode mode);

}  // namespace rux
