#pragma once
// Pattern files (".RXP", directory slot DIR_PATTERNS): one pattern's name and rows.
//
//   offset  size    field
//   0       10      pattern name, padded with spaces
//   10      1       not interpreted (written as 0)
//   11      2       R: number of rows
//   13      R × 16  the rows, row 0 first, four NoteEvents each; the endRow is not stored
#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

inline constexpr std::size_t PATTERN_FILE_HEADER_BYTES = 13;

struct PatternFile {
  PatternName name;
  uint16_t rows = 0;
  std::vector<uint8_t> rowBytes;  // rows × 16
};

std::vector<uint8_t> encodePatternFile(const Module& module, int pattern);
// A file shorter than its row count says brings only the rows it holds completely.
PatternFile decodePatternFile(std::span<const uint8_t> bytes);

// Gives pattern the file's rows, endRow and name, moving every higher pattern up or down by
// the change in rows. False, with nothing changed, when the free memory cannot take the
// growth (one paragraph stays free for the spare paragraph).
bool placePattern(Module& module, int pattern, const PatternFile& file);

// File/Save pattern and File/Load pattern on the current pattern. Loading refuses while
// music plays, keeps the view inside the new pattern and asks for a full repaint.
void savePatternFile(const Module& module, const EditorState& state, UserDialog& dialog);
bool loadPatternFile(Module& module, Engine& engine, EditorState& state, UserDialog& dialog);

}  // namespace rux
