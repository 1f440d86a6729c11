// The shares of a core that the benchmark measures, as the measurements hand them to the report:
// the real program's (program_share.h) and its parts', each run as the program runs its ticks
// (paced.h).
#pragma once

struct ProgramShare {
  bool measured = false;
  bool withWineserver = false;  // CountingTheWineserver
  double program = 0, wineserver = 0;  // percent of one core
  double Total() const { return program + wineserver; }
};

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
