/*
 * Tracks which row is read next and moves it at pattern ends, jumps, breaks and loops. start sets
 * up the order and must come before startReading, which places nextRow_. nextOrder_ runs one ahead
 * of the position playing, and an order entry of 0 marks the song's end. advanceOrder and
 * jumpToPosition both finish in continueAt, which chooses between going on, repeating and ending.
 */
#include "engine/song_position.h"

#include <algorithm>

namespace rux {

void SongPosition::setOrderSegment(int position, Paragraph firstRow) {
  if (position >= 1 && position <= 255) orderTable_[std::size_t(position)] = firstRow;
}

void SongPosition::setTempoEntry(int parameter, uint16_t rowLength) {
  if (parameter >= 1 && parameter <= 255) tempoTable_[std::size_t(parameter)] = rowLength;
}

// Rows inserted inside a pattern leave its own start alone and shift only later patterns, so order
// entries and nextRow_ are compared with different limits.
void SongPosition::followInsertedRows(Paragraph rowsAt, Paragraph laterPatterns, uint16_t count) {
  for (Paragraph& entry : orderTable_)
    if (entry != 0 && entry >= laterPatterns) entry = Paragraph(entry + count);
  if (nextRow_ >= rowsAt) nextRow_ = Paragraph(nextRow_ + count);
}

void SongPosition::followMovedRows(const std::function<Paragraph(Paragraph)>& moved) {
  for (Paragraph& entry : orderTable_)
    if (entry != 0) entry = moved(entry);
  nextRow_ = moved(nextRow_);
}

bool SongPosition::start(Paragraph startPattern, uint16_t rowLength, uint8_t repeat, uint16_t firstPosition,
                         uint16_t firstRow) {
  repeat_ = repeat;
  tempoTable_[0] = rowLength;
  // A single pattern plays as a one-entry order, overwriting entries 1 and 2 of the table.
  if (startPattern != 0) {
    orderTable_[2] = 0;
    orderTable_[1] = startPattern;
    firstPosition = 1;
  }
  firstPosition_ = std::clamp<uint16_t>(firstPosition, 1, 255);
  firstRow_ = firstRow;
  nextOrder_ = uint16_t(firstPosition_ + 1);
  orderTable_[256] = 0;
  return orderTable_[firstPosition_] != 0;
}

void SongPosition::startReading() {
  nextRow_ = Paragraph(orderTable_[firstPosition_] + firstRow_);
  patternMoves_ = 0;
  songEndsAtNextRow_ = false;
  rowRepeats_ = 0;
}

void SongPosition::notePlayedRow(Paragraph row) {
  const uint16_t position = uint16_t(nextOrder_ - 1);
  lastPlayedRow_ = {position, uint16_t(Paragraph(row - orderSegment(position)))};
}

bool SongPosition::advanceOrder(bool fromEffect) {
  const Paragraph entry = nextOrder_ <= 256 ? orderTable_[nextOrder_] : 0;
  nextOrder_ = uint16_t(nextOrder_ + 1);
  return continueAt(entry, fromEffect);
}

bool SongPosition::jumpToPosition(uint8_t position, bool fromEffect) {
  nextOrder_ = uint16_t(position + 1);
  return continueAt(orderTable_[position], fromEffect);
}

bool SongPosition::continueAt(Paragraph firstRow, bool fromEffect) {
  if (firstRow == 0 && repeat_ && orderTable_[1] != 0) {
    nextOrder_ = 2;
    firstRow = orderTable_[1];
  }
  if (firstRow != 0) {
    nextRow_ = firstRow;
    // A valid move on a later track cancels an end that an earlier track reached in the same row.
    songEndsAtNextRow_ = false;
    // A pattern loop starts at the first row of its pattern until N60 marks another.
    for (PatternLoop& loop : loops_) loop = {firstRow, 0};
    return true;
  }
  // A pattern's end reports false to stop at once; an effect lets its row finish.
  if (!fromEffect) return false;
  songEndsAtNextRow_ = true;
  return true;
}

void SongPosition::loopPattern(int track, uint8_t count) {
  PatternLoop& loop = loops_[std::size_t(track & 3)];
  if (count == 0) {
    loop.row = currentRow_;
    return;
  }
  // N62 plays the passage three times: the count becomes 2, then 1, each jumping back, then 0 lets
  // the song go on.
  if (loop.count == 0)
    loop.count = count;
  else if (--loop.count == 0)
    return;
  nextRow_ = loop.row;
}

int SongPosition::playRow() const { return int(Paragraph(nextRow_ - orderSegment(nextOrder_ - 1))) + 1; }

SongCursor SongPosition::songCursor() const {
  uint16_t loops = 0;
  // Four bits a track: a count of 3 on track 2 gives 0x0300.
  for (int t = 0; t < 4; ++t) loops = uint16_t(loops | (loops_[std::size_t(t)].count & 15) << (4 * t));
  return {nextOrder_, nextRow_, loops, rowRepeats_};
}

}  // namespace rux
