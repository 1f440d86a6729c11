// CPU time: a process's as the platform counts it, and the tick's work as Linux counts it for this
// process and the wineserver, under tools/bench.
#pragma once

#include <windows.h>

#include <string>

// In milliseconds; -1 when the platform does not say.
double CpuMs(HANDLE process);

// Under Wine the wineserver spends much of the tick's CPU. tools/bench names its process, and
// the CPU counted is then this process's and the wineserver's, as Linux counts them (once this
// process's own Linux process is found).
bool CountingTheWineserver();

// The CPU time the tick's work has cost so far, in milliseconds: this process and, when
// CountingTheWineserver, the wineserver.
double WorkCpuMs();

// When tools/bench named the wineserver: the Linux process of this Wine prefix whose command line holds
// `part` (Wine gives a program's Linux process its Windows path as command line), empty when there
// is none; and the CPU time, in milliseconds, of such a process (-1 once it is gone) and of the
// wineserver.
std::string LinuxProcessWith(const std::string& part);
double LinuxCpuMs(const std::string& process);
double WineserverCpuMs();
