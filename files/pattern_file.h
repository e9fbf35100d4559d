#pragma once
// Pattern files (".RXP", directory slot DIR_PATTERNS): one pattern's name and rows, a
// PatternFileHeader and then rows × 16 bytes of rows, row 0 first, four NoteEvents each; the
// endRow is not stored.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "files/file_record.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

struct PatternFileHeader {
  PatternName name;
  uint8_t unused;  // written as 0
  WordLE rows;
};
static_assert(sizeof(PatternFileHeader) == 13 && offsetof(PatternFileHeader, rows) == 11);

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
