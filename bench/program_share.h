// The real program sampling the ordinary desktop: started once, its share of a core counted for
// ten seconds, then kept running so that its sampling can be switched on and off again while its
// parts are measured in alternating blocks (paced.h). Under tools/bench CPU is Linux's count, the
// program's process and the wineserver; elsewhere the platform's.
#pragma once

#include <string>

#include "bench/shares.h"

// Starts vantrel.exe from `directory` and waits for its main window; false when it shows none.
// Run it while no window of this process has F1 and F2 registered: the program keeps them.
bool StartTheProgram(const std::string& directory);

// Presses F1, counts for ten seconds, presses F2, and prints the share. Then moves the program's
// main window out of the way of this process's own copy of it, which lies where the program's
// starts.
ProgramShare MeasureTheProgram();

// F1 or F2, to the running program.
void SampleTheProgram(bool on);

// The running program's CPU time so far, with the wineserver's where CountingTheWineserver, in
// milliseconds; -1 when it cannot be read.
double ProgramWorkCpuMs();

bool TheProgramRuns();
void EndTheProgram();
