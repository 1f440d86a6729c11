// The kinds of tick compared: the program's tick, the same tick asking its title on this thread,
// and the floor on the unskinned copy of the boxes, on the program's own (skinned) boxes, as
// measured before, and without boxes.
#pragma once

#include "bench/boxes.h"

struct TickKind {
  const char* name;   // in the marks of the request log
  const char* label;  // in the report, and in the same words in tools/bench's
  void (*run)(const Boxes& skinned, const Boxes& copy);
};

enum TickKindIndex { kTick, kAsking, kFloor, kSkinnedFloor, kBareFloor, kKindCount };
extern const TickKind kKinds[kKindCount];

// Handles what a tick left in this thread's queue, as the program's message loop would between
// two ticks; every measured tick is followed by this.
void PumpMessages();
