// The running program's share of a core, part by part: the tick's kinds each run as the program
// runs its ticks, from a 20 ms timer through a message loop that waits between them, so that
// what the program spends between ticks (the timer, the loop's waits and wake-ups, painting and
// the screen updates that follow it) is counted with each; and, in blocks alternating with
// theirs, the real program sampling (program_share.h), whose share the parts add up to.
#pragma once

#include "bench/boxes.h"
#include "bench/shares.h"

PacedShares MeasurePaced(const Boxes& skinned, const Boxes& copy);
