// The timed pass of a scene: the time of each kind of tick, their CPU, and where the tick's time
// goes besides the platform calls.
#pragma once

#include "bench/boxes.h"
#include "bench/scenes.h"

void TimeScene(const Scene& scene, const Boxes& skinned, const Boxes& copy);
