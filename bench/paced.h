// The running program's share of a core, part by part: the tick's kinds each run as the program
// runs its ticks, from a 20 ms timer through a message loop that waits between them, so that
// what the program spends between ticks (the timer, the loop's waits and wake-ups, painting and
// the screen updates that follow it) is counted with each; and, in blocks alternating with
// theirs, the real program sampling (program_share.h), whose share the parts add up to.
#pragma once

#include "bench/boxes.h"

enum PacedKindIndex {
  kAtRest,          // no timer: this process's other threads, which the program does not have
  kTimerAlone,      // the timer and the loop, nothing done on WM_TIMER
  kPacedBareFloor,  // the platform's queries of a tick
  kPacedFloor,      // and the writes and reads of the unskinned copy of the boxes, their painting
  kPacedSkinned,    // the same on the program's own (skinned) boxes
  kPacedAsking,     // the program's tick with its title asked on this thread
  kPacedTick,       // the program's tick
  kProgramSampling, // the real program sampling, this process at rest meanwhile
  kPacedCount
};

struct PacedShares {
  int rounds;
  double blockMs;
  bool withWineserver;          // CountingTheWineserver
  double share[kPacedCount];  // percent of one core; negative where not measured
  double ticksPerSecond[kPacedCount];  // of this process's kinds
};

PacedShares MeasurePaced(const Boxes& skinned, const Boxes& copy);
