// The floor: the platform work of a tick, bare, which no tick can do with less.
#pragma once

#include "bench/boxes.h"

// The tick's platform calls in the tick's order and nothing of the program: with `boxes`, also
// its six writes and three reads of the boxes, done on those; with null, without them.
void FloorTick(const Boxes* boxes);
