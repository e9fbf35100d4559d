#pragma once
// Steps and periods: the step of an Amiga period (in sixteenths) at the step tables' rates, the
// period of a step, and what the nearest 8.8 step of a period lacks of its exact step
// (Voice::fineStep), for songs that move the Amiga's periods.
#include <cstdint>

#include "engine/tables.h"

namespace rux {

// 0xFFFF for period 0 and for periods too short for a 16-bit step.
Step stepOfPeriod(const StepTables& steps, uint32_t period);
// 0xFFFF for step 0, at least 1.
uint16_t periodOfStep(const StepTables& steps, Step step);
int8_t fineStepOfPeriod(const StepTables& steps, uint32_t period);

}  // namespace rux
