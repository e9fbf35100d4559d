/*
 * Changes the song header's values through prompts, flips the two switches and moves between
 * patterns. A setter offers the present value, has song_answers check what was typed and stores it
 * only if it passed. Nothing is painted here: the functions add bits to refreshMask, and
 * paintRefreshMask later paints those fields.
 */
#include "editor/song_options.h"

#include <mutex>

#include "editor/editing_operations.h"
#include "editor/screen_size.h"
#include "editor/song_answers.h"
#include "editor/windows.h"

namespace rux {

namespace {

constexpr LineFlags TEMPO_FLAGS{.upperCase = true, .digitsOnly = true, .allowDot = true};
constexpr LineFlags VOLUME_FLAGS{.upperCase = true, .digitsOnly = true};
constexpr LineFlags SIGNATURE_FLAGS{.upperCase = true};
constexpr int TEMPO_LENGTH = 7;
constexpr int VOLUME_LENGTH = 3;
// Room for the longest valid answer, "99/99".
constexpr int SIGNATURE_LENGTH = 5;

void showPattern(Editor& e, int pattern) {
  // The cursor is hidden while the state still gives its old place, and shown again once the new
  // place, row 1 of the pattern, is set.
  hideEditCursor(e);
  e.state.currentPattern = pattern;
  e.state.topRow = 0;
  e.state.cursorLine = 1;
  showEditCursor(e);
  e.state.refreshMask |= REFRESH_PATTERN | REFRESH_PATTERN_NUMBER | REFRESH_LENGTH | REFRESH_ROW_NUMBER;
}

}  // namespace

void setTempo(Editor& e) {
  std::string answer = prompt(e, TEMPO_FLAGS, TEMPO_LENGTH, "Tempo: ", tempoDefault(e.module.header));
  if (auto tempo = tempoAnswer(answer)) {
    e.module.header.tempoWhole = tempo->whole;
    e.module.header.tempoThousandths = tempo->thousandths;
  }
  e.state.refreshMask |= REFRESH_TEMPO;
}

void setVolume(Editor& e) {
  uint8_t& volume = e.module.header.masterVolume;
  std::string answer = prompt(e, VOLUME_FLAGS, VOLUME_LENGTH, "Volume: ", std::to_string(volume));
  // A refused answer falls back to the present volume, so the tables are then rebuilt for the same
  // value.
  uint8_t chosen = volumeAnswer(answer).value_or(volume);
  {
    // Taken only after the prompt has returned, so the engine isn't held up while the user types.
    // Tables and header change under one lock and stay in step.
    std::lock_guard lock(e.engine.mutex());
    e.engine.buildVolumeTables(chosen);
    volume = chosen;
  }
  e.state.refreshMask |= REFRESH_VOLUME;
}

void setSongName(Editor& e) {
  std::string answer = prompt(e, LineFlags{}, int(SongName::size()), "Song name: ", e.module.header.name.str());
  if (auto name = songNameAnswer(answer)) e.module.header.name = *name;
  e.state.refreshMask |= REFRESH_SONG_NAME;
}

void setSignature(Editor& e) {
  std::string answer = prompt(e, SIGNATURE_FLAGS, SIGNATURE_LENGTH, "Signature: ", signatureDefault(e.module.header));
  auto signature = signatureAnswer(answer);
  // Nothing changed, so no repaint is asked for.
  if (!signature) return;
  e.module.header.signatureTop = signature->top;
  e.module.header.signatureBottom = signature->bottom;
  e.state.refreshMask |= REFRESH_SIGNATURE;
}

void toggleArrange(Editor& e) {
  e.state.arrangeOn = !e.state.arrangeOn;
  e.state.refreshMask |= REFRESH_ARRANGE;
  noteSwitchOutOfView(e, "Arrange", e.state.arrangeOn);
}

void toggleLink(Editor& e) {
  e.state.linkPatterns = !e.state.linkPatterns;
  e.state.refreshMask |= REFRESH_LINK;
  noteSwitchOutOfView(e, "Link", e.state.linkPatterns);
}

void nextPattern(Editor& e) { showPattern(e, e.state.currentPattern >= PATTERNS - 1 ? 1 : e.state.currentPattern + 1); }

void previousPattern(Editor& e) {
  // Pattern 0 also goes to the last one, so stepping back can't go below 1.
  showPattern(e, e.state.currentPattern <= 1 ? PATTERNS - 1 : e.state.currentPattern - 1);
}

}  // namespace rux
