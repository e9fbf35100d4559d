#pragma once
// Pattern files (".RXP", directory slot DIR_PATTERNS): one pattern's name and rows, a
// PatternFileHeader and then rows × 16 bytes of rows, row 0 first, four NoteEvents each; the
// endRow is not stored.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.h"
#include "files/file_record.h"
#include "model/config_block.h"
#include "model/editor_state.h"
#include "model/module.h"
#include "model/user_dialog.h"

namespace rux {

// A pattern's name and row count, as pattern files and module files hold them: which field of
// the header holds which field of the pattern (file_record.h).
inline constexpr auto PATTERN_HEADER_FIELDS = [](auto& file, auto& pattern, auto move) {
  move(file.name, pattern.name);
  move(file.rows, pattern.rows);
};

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

// What a pattern file's bytes came to: its pattern, or why not.
enum class PatternFileCode : uint8_t { READ, CUT_SHORT, NOT_A_PATTERN };
struct DecodedPattern {
  PatternFileCode code = PatternFileCode::READ;
  PatternFile file;
};

std::vector<uint8_t> encodePatternFile(const Module& module, int pattern);
// CUT_SHORT when the file ends before its header or its rows do; NOT_A_PATTERN when it goes on
// beyond them: a pattern file is its header and its rows, no more.
DecodedPattern decodePatternFile(std::span<const uint8_t> bytes);

// Gives pattern the file's rows, endRow and name, moving every higher pattern up or down by
// the change in rows. False, with nothing changed, when the free memory cannot take the
// growth (one paragraph stays free for the spare paragraph).
bool placePattern(Module& module, int pattern, const PatternFile& file);

// File/Save pattern and File/Load pattern on the current pattern. Loading refuses while
// music plays and a file cut short, keeps the view inside the new pattern and asks for a full
// repaint.
void savePatternFile(const Module& module, const EditorState& state, UserDialog& dialog);
bool loadPatternFile(Module& module, Engine& engine, EditorState& state, UserDialog& dialog);

}  // namespace rux
