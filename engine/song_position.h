#pragma once
// Where the song stands and how it moves on: the engine's copies of the order list and the
// tempo table, the position and the row read next, each track's pattern loop, and the row
// lengths a pattern delay adds. The row reading (engine/sequencer.cpp) takes its rows from here
// and hands the song's moves to it: a pattern's end, B, C, N6 and NE.
#include <array>
#include <cstdint>
#include <functional>

#include "model/arena.h"

namespace rux {

// Where the song stands: the order position after the playing one, the row read next, the
// repeats the tracks' pattern loops still have to play (4 bits a track) and the row lengths a
// pattern delay still adds to the row playing.
struct SongCursor {
  uint16_t nextOrder = 0;
  Paragraph nextRow = 0;
  uint16_t loops = 0;
  uint8_t rowRepeats = 0;
  bool operator==(const SongCursor&) const = default;
};

// What a row tick played: an order position and a row of its pattern (counted from 0).
struct PlayedRow {
  uint16_t position = 0;
  uint16_t row = 0;
  bool operator==(const PlayedRow&) const = default;
};

// One row tick may move through many empty patterns; a song that does nothing but move (every
// position it reaches holds an empty pattern, repeat on) ends after this many moves instead of
// moving forever inside one tick.
inline constexpr int PATTERN_MOVE_LIMIT = 512;

// A track's pattern loop (N6): the row N60 marked (the pattern's first row until then) and the
// repeats still to play.
struct PatternLoop {
  Paragraph row = 0;
  uint8_t count = 0;
};

class SongPosition {
 public:
  // ---- the song's tables
  void setOrderSegment(int position, Paragraph firstRow);  // positions 1..255
  Paragraph orderSegment(int position) const {
    return position >= 0 && position <= 256 ? orderTable_[std::size_t(position)] : 0;
  }
  void setTempoEntry(int parameter, uint16_t rowLength);  // effect A's parameters 1..255
  uint16_t tempoEntry(uint8_t parameter) const { return tempoTable_[parameter]; }
  // The editor inserted count rows at paragraph rowsAt while playing, moving every later
  // pattern from laterPatterns on: the order table and the row read next follow the rows.
  void followInsertedRows(Paragraph rowsAt, Paragraph laterPatterns, uint16_t count);
  // The patterns were put back as they were before or after an edit: the order table and the
  // row read next go to where moved() says the paragraph they point at lies now.
  void followMovedRows(const std::function<Paragraph(Paragraph)>& moved);

  // ---- starting
  // The song from its first order position, or startPattern (when not 0) by itself; from row
  // firstRow of order position firstPosition when given (of startPattern at position 1); A 00
  // plays rows of rowLength; repeat 1 starts the song over at its end. False when the position
  // to start at is empty: nothing plays.
  bool start(Paragraph startPattern, uint16_t rowLength, uint8_t repeat, uint16_t firstPosition = 1,
             uint16_t firstRow = 0);
  // The first row is read next, with no delay or end of the song pending.
  void startReading();
  // A track's pattern loop starts at the first row of the pattern the song starts in (each
  // track's just before its first event is played).
  void startLoop(int track) { loops_[std::size_t(track & 3)] = {orderTable_[firstPosition_], 0}; }

  // ---- reading rows
  Paragraph nextRow() const { return nextRow_; }
  // The linear address of the row read next, which the row after it then follows.
  uint32_t takeRow() {
    const uint32_t row = toLinear(nextRow_, 0);
    nextRow_ = Paragraph(nextRow_ + 1);
    return row;
  }
  void skipRow() { nextRow_ = Paragraph(nextRow_ + 1); }
  void skipRows(int rows) { nextRow_ = Paragraph(nextRow_ + rows); }
  // Every row tick may move at most PATTERN_MOVE_LIMIT times.
  void startRowMoves() { patternMoves_ = 0; }
  bool mayMoveAgain() { return ++patternMoves_ <= PATTERN_MOVE_LIMIT; }
  // The row whose events are being applied (N60 marks it); track 1's is the row played.
  void setCurrentRow(Paragraph row) { currentRow_ = row; }
  void notePlayedRow(Paragraph row);
  // A jump or break of this row reached the song's end: it ends at the next row tick.
  bool songEndsAtNextRow() const { return songEndsAtNextRow_; }
  // A jump or break of the row before reached the song's end: it ends now (once).
  bool takeSongEnd() {
    const bool ends = songEndsAtNextRow_;
    songEndsAtNextRow_ = false;
    return ends;
  }
  // A pattern delay still holds the row: one more row length of it (once for each).
  bool takeRowRepeat() {
    if (!rowRepeats_) return false;
    --rowRepeats_;
    return true;
  }

  // ---- moves. Each returns false when the song ends at once (a pattern's end, or a move of
  // MIDI's, past the last position without repeat); a move of an effect whose row still plays
  // ends the song at the next row tick instead.
  // On to the pattern at the next order position (C, and a pattern's end).
  bool advanceOrder(bool fromEffect = false);
  // On to the pattern at an order position (B).
  bool jumpToPosition(uint8_t position, bool fromEffect = false);
  // N6 of a track: N60 marks the row the loop goes back to; N6x plays from there x more times.
  void loopPattern(int track, uint8_t count);
  // NE: the row lasts rows more row lengths (the first delay of a row counts).
  void delayRow(uint8_t rows) {
    if (!rowRepeats_) rowRepeats_ = rows;
  }

  // ---- readouts
  int playPosition() const { return nextOrder_ - 1; }
  int playRow() const;  // 1-based number of the row read next
  SongCursor songCursor() const;
  PlayedRow lastPlayedRow() const { return lastPlayedRow_; }

 private:
  // Playing goes on at firstRow; 0 is the song's end: start over with repeat, else stop.
  bool continueAt(Paragraph firstRow, bool fromEffect);

  std::array<Paragraph, 257> orderTable_{};
  std::array<uint16_t, 256> tempoTable_{};
  uint8_t repeat_ = 0;
  uint16_t firstPosition_ = 1;  // where the song started
  uint16_t firstRow_ = 0;
  uint16_t nextOrder_ = 2;
  Paragraph nextRow_ = 0;
  Paragraph currentRow_ = 0;
  int patternMoves_ = 0;
  uint8_t rowRepeats_ = 0;          // pattern delay (NE): row ticks the row still lasts
  bool songEndsAtNextRow_ = false;  // a jump or break of this row reached the song's end
  PlayedRow lastPlayedRow_{};
  std::array<PatternLoop, 4> loops_{};
};

}  // namespace rux
