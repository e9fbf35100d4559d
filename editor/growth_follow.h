#pragma once
// Rows typed or copied into a pattern while a song plays move every later pattern up; the
// engine is told, so that it goes on with the rows it was about to play.
#include <cstdint>

#include "engine/engine.h"
#include "model/module.h"

namespace rux {

class GrowthFollow {
 public:
  // Taken before the edit that may grow pattern.
  GrowthFollow(const Module& module, int pattern)
      : pattern_(pattern), rowsBefore_(module.patterns[pattern].rows), laterPatterns_(laterStart(module, pattern)) {}

  // After the edit, under the engine lock: the rows the pattern gained went in at row index at.
  void follow(const Module& module, Engine& engine, uint32_t at) const {
    int grown = int(module.patterns[pattern_].rows) - int(rowsBefore_);
    if (grown <= 0) return;
    engine.followInsertedRows(Paragraph(module.patterns[pattern_].segment + at), laterPatterns_, uint16_t(grown));
  }
  uint16_t rowsBefore() const { return rowsBefore_; }

 private:
  static Paragraph laterStart(const Module& module, int pattern) {
    return pattern < PATTERNS - 1 ? module.patterns[pattern + 1].segment : module.spareParagraph();
  }
  int pattern_;
  uint16_t rowsBefore_;
  Paragraph laterPatterns_;
};

}  // namespace rux
