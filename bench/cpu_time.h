// CPU time: a process's as the platform counts it, and the tick's work as Linux counts it for this
// process and the wineserver, under tools/bench.
#pragma once

#include <windows.h>

// In milliseconds; -1 when the platform does not say.
double CpuMs(HANDLE process);

// Under Wine the wineserver spends most of the tick's CPU. tools/bench names its process, and
// the CPU counted is then this process's and the wineserver's, as Linux counts them.
bool CountingTheWineserver();

// The CPU time the tick's work has cost so far, in milliseconds: this process and, when
// CountingTheWineserver, the wineserver.
double WorkCpuMs();
