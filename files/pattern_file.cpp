/*
 * Saves and loads one pattern, the editor's current one, as a file of name, row count and raw
 * rows. Saving hands encodePatternFile's bytes to the shared save dialog. Loading goes in stages:
 * decodePatternFile judges all the bytes before the module is touched, then placePattern resizes
 * the slot and fills it under the engine lock, and last the view is fitted to the new row count. A
 * refusal before the placing leaves the module as it was.
 */
#include "files/pattern_file.h"

#include <mutex>

#include "files/byte_reader.h"
#include "files/dos_path.h"
#include "files/file_io.h"
#include "files/load_refusals.h"
#include "files/save_dialog.h"
#include "model/arena_layout.h"
#include "model/pattern_storage.h"

namespace rux {

namespace {

// A row takes exactly one arena paragraph, which is why placePattern can add slot.rows to a
// segment.
constexpr std::size_t ROW_BYTES = PARAGRAPH_BYTES;
// The largest pattern file worth reading: the header and 65535 rows.
constexpr std::size_t MAX_PATTERN_FILE_BYTES = sizeof(PatternFileHeader) + 0xFFFF * ROW_BYTES;

}  // namespace

std::vector<uint8_t> encodePatternFile(const Module& module, int pattern) {
  const PatternSlot& slot = module.patterns[pattern];
  ByteWriter out;
  out.recordFrom<PatternFileHeader>(slot, PATTERN_HEADER_FIELDS);
  out.bytes(module.arena.span(module.rowLinear(pattern, 0), uint32_t(slot.rows) * ROW_BYTES));
  return std::move(out.data());
}

DecodedPattern decodePatternFile(std::span<const uint8_t> bytes) {
  ByteReader in(bytes);
  DecodedPattern decoded;
  PatternFile& file = decoded.file;
  in.recordInto<PatternFileHeader>(file, PATTERN_HEADER_FIELDS);
  // A file that holds fewer rows than it declares is cut short: no room is made for them.
  const std::size_t declared = std::size_t(file.rows) * ROW_BYTES;
  // The size must match exactly: with 64 rows declared, 1024 bytes must follow the header, so 1023
  // give CUT_SHORT and 1025 give NOT_A_PATTERN.
  if (in.shortRead() || in.remaining() < declared) return {PatternFileCode::CUT_SHORT, {}};
  if (in.remaining() > declared) return {PatternFileCode::NOT_A_PATTERN, {}};
  file.rowBytes.resize(declared);
  in.read(file.rowBytes);
  return decoded;
}

bool placePattern(Module& module, int pattern, const PatternFile& file) {
  PatternSlot& slot = module.patterns[pattern];
  int32_t delta = int32_t(file.rows) - int32_t(slot.rows);
  // A pattern file keeps one paragraph free beyond the growth.
  if (delta > 0 && (!roomToGrow(module, uint32_t(delta)) || !insertRows(module, pattern, 0, uint32_t(delta))))
    return false;
  if (delta < 0) deleteRows(module, pattern, 0, uint32_t(-delta));
  // Looked up only after the resize, which can move rows within the arena.
  auto rows = module.arena.span(module.rowLinear(pattern, 0), uint32_t(file.rowBytes.size()));
  std::copy(file.rowBytes.begin(), file.rowBytes.begin() + std::ptrdiff_t(rows.size()), rows.begin());
  slot.rows = file.rows;
  // The rows fill paragraphs segment to segment + rows - 1 and the endRow follows them, so
  // slot.rows has to hold the new count first.
  module.writeEndRow(Paragraph(slot.segment + slot.rows));
  slot.name = file.name;
  return true;
}

void savePatternFile(const Module& module, const EditorState& state, UserDialog& dialog) {
  saveAskedFile(dialog, DIR_PATTERNS, [&] { return encodePatternFile(module, state.currentPattern); });
}

bool loadPatternFile(Module& module, Engine& engine, EditorState& state, UserDialog& dialog) {
  if (engine.isPlaying()) {
    dialog.messageAndWait(REFUSAL_PLAYING);
    return false;
  }
  std::string path = dialog.askFileName(DIR_PATTERNS);
  if (path.empty()) return false;
  std::optional<std::vector<uint8_t>> bytes;
  // One byte more than the largest pattern file tells a larger file from it.
  if (dosFileExists(path)) bytes = readFilePrefix(resolveDosPath(path), MAX_PATTERN_FILE_BYTES + 1);
  if (!bytes) {
    dialog.messageAndWait(fileNotFoundText(path));
    return false;
  }
  dialog.showNotice(loadingText(path));
  const DecodedPattern decoded = decodePatternFile(*bytes);
  if (decoded.code != PatternFileCode::READ) {
    dialog.closeNotice();
    dialog.messageAndWait(decoded.code == PatternFileCode::CUT_SHORT ? REFUSAL_CUT_SHORT : REFUSAL_NOT_A_PATTERN);
    return false;
  }
  bool placed;
  {
    // Only the placement holds the lock; reading, decoding and waiting for the user happen outside
    // it.
    std::lock_guard lock(engine.mutex());
    placed = placePattern(module, state.currentPattern, decoded.file);
  }
  dialog.closeNotice();
  if (!placed) {
    dialog.messageAndWait("Out of memory! Pattern too big.");
    return false;
  }
  state.fitViewTo(module.patterns[state.currentPattern].rows);
  state.refreshMask = REFRESH_ALL;
  return true;
}

}  // namespace rux
