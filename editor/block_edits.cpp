/*
 * Edits rectangles of pattern cells field by field, and runs of order positions as plain bytes.
 * Most pattern edits go through changeCells, which reads each cell, lets a callback alter the copy
 * and stores it again; withField and fieldEmpty decide what belongs to one field. copyBlock makes
 * the clip that pasteClip later lays down, so a cut has to copy before it clears. Nothing here
 * takes a lock or records an undo step.
 */
#include "editor/block_edits.h"

#include <algorithm>

#include "editor/pattern_editor.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"

namespace rux {

namespace {

constexpr int SEMITONES = 12;
constexpr int LOWEST_OCTAVE = 1;
constexpr int HIGHEST_OCTAVE = 9;
constexpr int WHOLE = 100;  // percent

constexpr BlockField FIELDS[TRACK_FIELDS] = {FIELD_NOTE, FIELD_SAMPLE, FIELD_EFFECT, FIELD_VOLUME};

// Calls change(event, track) for every cell of the block's rows on its tracks, and writes the
// event back.
template <typename Change>
void changeCells(Module& module, const PatternBlock& block, Change change) {
  for (int row = block.firstRow; row <= block.lastRow; ++row)
    for (int track = block.firstTrack(); track <= block.lastTrack(); ++track) {
      // The callback works on this copy, and a plain return from it just ends that cell, which is
      // then stored as it stands.
      NoteEvent event = module.event(block.pattern, uint32_t(row), track);
      change(event, track);
      module.setEvent(block.pattern, uint32_t(row), track, event);
    }
}

// value at step k of the steps from the first to the last, rounded to the nearest.
int between(int first, int last, int k, int steps) {
  // Adding half the divisor before dividing rounds to nearest for values of 0 and up: from 64 to 0
  // in 3 steps, k = 1 gives sum 128 and (256 + 3) / 6 = 43. steps must be above 0.
  const int sum = first * (steps - k) + last * k;
  return (2 * sum + steps) / (2 * steps);
}

}  // namespace

NoteEvent withField(NoteEvent event, const NoteEvent& from, BlockField field) {
  switch (field) {
    case FIELD_NOTE: event.setNote(from.note()); break;
    case FIELD_SAMPLE: event.setSample(from.sample()); break;
    // Letter and parameter travel as one field, so a paste or clear never leaves a parameter under
    // another effect's letter.
    case FIELD_EFFECT:
      event.setEffect(from.effect());
      event.setParameter(from.parameter());
      break;
    case FIELD_VOLUME: event.setVolume(from.volume()); break;
  }
  return event;
}

// Emptying the field changes nothing exactly when it was empty already. An effect field with no
// letter but a parameter other than 0 therefore counts as filled.
bool fieldEmpty(const NoteEvent& event, BlockField field) { return withField(event, EMPTY_EVENT, field) == event; }

RowClip copyBlock(const Module& module, const PatternBlock& block) {
  RowClip clip;
  const int firstTrack = block.firstTrack();
  clip.tracks = block.lastTrack() - firstTrack + 1;
  // Field numbers become relative to the clip's first track, which lets the clip land on any
  // track: with four fields a track, field 9 of a block starting on track 2 becomes 1.
  clip.firstField = block.firstField - firstTrack * TRACK_FIELDS;
  clip.lastField = block.lastField - firstTrack * TRACK_FIELDS;
  // Whole events are stored row by row, even where the block covers only some of their fields;
  // pasteClip asks clip.covers before it takes one.
  for (int row = block.firstRow; row <= block.lastRow; ++row)
    for (int track = firstTrack; track <= block.lastTrack(); ++track)
      clip.events.push_back(module.event(block.pattern, uint32_t(row), track));
  return clip;
}

void clearBlock(Module& module, const PatternBlock& block) {
  changeCells(module, block, [&](NoteEvent& event, int track) {
    for (BlockField field : FIELDS)
      if (block.covers(track, field)) event = withField(event, EMPTY_EVENT, field);
  });
}

uint32_t pasteGrowth(const Module& module, int pattern, int row, const RowClip& clip) {
  // A clip of 8 rows at row 60 of a 64-row pattern reaches 68 and needs 4 more rows; at row 56 it
  // ends exactly at 64 and needs none.
  const int reach = row + clip.rows();  // one past the last row pasted
  const int rows = module.patterns[pattern].rows;
  return reach > rows ? uint32_t(reach - rows) : 0;
}

bool pasteClip(Module& module, int pattern, int row, int track, const RowClip& clip, PasteMode mode) {
  if (clip.empty()) return true;
  // Growing comes before the first cell is written, so a refusal leaves the pattern untouched and
  // the loop below finds every row it writes to.
  if (const uint32_t growth = pasteGrowth(module, pattern, row, clip)) {
    const uint32_t rows = module.patterns[pattern].rows;
    if (!roomToGrow(module, growth) || !insertRows(module, pattern, rows + 1, growth)) return false;
  }
  for (int r = 0; r < clip.rows(); ++r)
    for (int t = 0; t < clip.tracks && track + t < int(TRACKS); ++t) {
      NoteEvent event = module.event(pattern, uint32_t(row + r), track + t);
      // withField alters one field only, so filling one cannot change the emptiness test of the
      // next. When overwriting, an empty field of the clip empties the cell's field too.
      for (BlockField field : FIELDS)
        if (clip.covers(t, field) && (mode == PasteMode::OVERWRITE || fieldEmpty(event, field)))
          event = withField(event, clip.at(r, t), field);
      module.setEvent(pattern, uint32_t(row + r), track + t, event);
    }
  return true;
}

int transposeBlock(Module& module, const PatternBlock& block, int semitones) {
  int stayed = 0;
  changeCells(module, block, [&](NoteEvent& event, int track) {
    const uint8_t note = event.note();
    if (!block.covers(track, FIELD_NOTE) || !isNoteByte(note)) return;
    // Octave and semitone become one count of semitones: octave 3, semitone 11, moved up by 2 is
    // 49, which splits into octave 4, semitone 1.
    const int moved = noteOctave(note) * SEMITONES + noteSemitone(note) + semitones;
    const int octave = moved / SEMITONES;
    // Without the semitone test, octave 3 with semitone 12 would count as 48 and turn into octave
    // 4, semitone 0.
    if (noteSemitone(note) >= SEMITONES || moved < 0 || octave < LOWEST_OCTAVE || octave > HIGHEST_OCTAVE) {
      ++stayed;
      return;
    }
    event.setNote(noteOf(uint8_t(octave), uint8_t(moved % SEMITONES)));
  });
  return stayed;
}

int setBlockSample(Module& module, const PatternBlock& block, uint8_t sample) {
  int notes = 0;
  changeCells(module, block, [&](NoteEvent& event, int track) {
    // Either field is enough, so a block over the note column alone still changes the samples;
    // cells without a note keep theirs.
    if (!(block.covers(track, FIELD_NOTE) || block.covers(track, FIELD_SAMPLE)) || !isNoteByte(event.note())) return;
    event.setSample(sample);
    ++notes;
  });
  return notes;
}

uint8_t scaledVolume(uint8_t volume, int percent) {
  // Half of 100 is added to round: 33 at 50 percent gives 1700 / 100 = 17. A volume of 1 at 20
  // percent comes to 0 and is raised to 1, and even 0 percent leaves 1.
  const int scaled = std::min((volume * percent + WHOLE / 2) / WHOLE, int(NORMAL_VOLUME));
  return uint8_t(volume > 0 && scaled == 0 ? 1 : scaled);
}

void scaleBlockVolumes(Module& module, const PatternBlock& block, int percent) {
  changeCells(module, block, [&](NoteEvent& event, int track) {
    // Cells without a note are scaled as well: their volume of 64 becomes 32 at 50 percent, and a
    // mixing paste then sees that field as filled.
    if (block.covers(track, FIELD_VOLUME)) event.setVolume(scaledVolume(event.volume(), percent));
  });
}

Interpolation interpolateBlock(Module& module, const PatternBlock& block) {
  Interpolation done;
  const int steps = block.rows() - 1;
  // A single row has no distance to divide, so no track is counted. Two rows pass and their tracks
  // are counted, though no row lies between them to write.
  if (steps < 1) return done;
  for (int track = block.firstTrack(); track <= block.lastTrack(); ++track) {
    const NoteEvent first = module.event(block.pattern, uint32_t(block.firstRow), track);
    const NoteEvent last = module.event(block.pattern, uint32_t(block.lastRow), track);
    const bool volumes = block.covers(track, FIELD_VOLUME);
    bool effects = block.covers(track, FIELD_EFFECT);
    // Two ends without an effect count as unlike too. The volumes of such a track are still
    // interpolated.
    if (effects && (first.effect() != last.effect() || first.effect() == EFFECT_NONE)) {
      effects = false;
      ++done.unlikeEffects;
    }
    done.volumeTracks += volumes ? 1 : 0;
    done.effectTracks += effects ? 1 : 0;
    for (int k = 1; k < steps; ++k) {
      NoteEvent event = module.event(block.pattern, uint32_t(block.firstRow + k), track);
      if (volumes) event.setVolume(uint8_t(between(first.volume(), last.volume(), k, steps)));
      if (effects) {
        event.setEffect(first.effect());
        // The parameter is treated as one number, not as two hex digits: halfway from 0x10 to 0x20
        // is 0x18.
        event.setParameter(uint8_t(between(first.parameter(), last.parameter(), k, steps)));
      }
      module.setEvent(block.pattern, uint32_t(block.firstRow + k), track, event);
    }
  }
  return done;
}

std::vector<uint8_t> copyPositions(const Module& module, const PositionBlock& block) {
  return {module.orderList.begin() + block.first, module.orderList.begin() + block.last + 1};
}

void removePositions(Module& module, const PositionBlock& block) {
  auto& list = module.orderList;
  // The ranges may overlap because the copy runs forward to a lower place. Removing positions 3 to
  // 5 puts position 6 at 3, and the last three entries, from the returned end on, become 0.
  auto end = std::copy(list.begin() + block.last + 1, list.end(), list.begin() + block.first);
  std::fill(end, list.end(), uint8_t(0));
}

void pastePositions(Module& module, int at, const std::vector<uint8_t>& values, PasteMode mode) {
  // ORDER_POSITIONS is itself a valid index, hence <=; values that would land beyond it are
  // dropped.
  for (std::size_t k = 0; k < values.size() && at + int(k) <= ORDER_POSITIONS; ++k) {
    uint8_t& position = module.orderList[std::size_t(at) + k];
    if (mode == PasteMode::OVERWRITE || position == 0) position = values[k];
  }
}

}  // namespace rux
