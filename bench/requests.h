// The request-counting pass of a scene: tools/bench counts the wineserver requests of a fixed
// number of ticks of each kind in the wineserver's request log, between marks this leaves there.
#pragma once

#include "bench/boxes.h"
#include "bench/scenes.h"

void CountRequests(const Scene& scene, const Boxes& skinned, const Boxes& copy);
