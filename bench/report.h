// The report: every line of figures the benchmark prints, in its words. The measurements hand
// their figures here as they have them, so the lines come out in the order of the run.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "bench/resources.h"
#include "bench/scenes.h"
#include "bench/shares.h"
#include "bench/tick_kinds.h"
#include "bench/timing.h"

// Which system this runs on: a 64-bit one runs this 32-bit program under WOW64.
void PrintSystem();

// A scene's first line: how many windows are visible, and what the boxes show after one tick.
void PrintScene(const Scene& scene);

struct CpuPerTick {
  int blocks;
  double blockMs;
  bool withWineserver;       // CountingTheWineserver
  double tick, asking, floor;  // ms of CPU per tick of each
};
void PrintCpuPerTick(const CpuPerTick& cpu);

using TickTimes = std::array<Percentiles, kKindCount>;
void PrintTickTimes(int ticksOfEachKind, const TickTimes& times);

// Median times, in ms, of the tick's parts besides the platform calls.
struct PartTimes {
  double writes;         // the six boxes, through the frame
  double skinnedWrites;  // the same boxes, SetWindowTextA
  double copyWrites;     // the unskinned copy, SetWindowTextA
  double reads;          // three reads of the handle box
  double hungQuestion;   // IsHungAppWindow
};
void PrintParts(const PartTimes& parts);

void PrintSoak(int ticks, const Resources& before, const Resources& after);

// The ticks over a window whose thread is blocked for good, and what the boxes show after them.
void PrintTicksOverBlockedWindow(int ticks, const Percentiles& times);

// The real program sampling for `seconds`: what its handle box showed and its share of a core.
void PrintProgramShare(DWORD seconds, int visibleWindows, const std::string& handleBoxText, const ProgramShare& share);
void PrintProgramNotStarted();
void PrintProgramWithoutWindow();

// The running program's share part by part, next to the program's own as measured.
void PrintPacedParts(const PacedShares& paced, const ProgramShare& program);
