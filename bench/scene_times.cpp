// Timing the kinds of tick on one scene.
#include "bench/scene_times.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/frame.h"
#include "bench/cpu_time.h"
#include "bench/report.h"
#include "bench/tick_kinds.h"
#include "bench/timing.h"
#include "inspector/main_window.h"

namespace {

constexpr int kCpuBlocks = 10;
constexpr double kCpuBlockMs = 500;
constexpr int kPartRounds = 300;

// CPU per tick of the tick, of the tick asking on this thread and of the floor on the unskinned
// copy, in alternating blocks: the second shows the skin's and the frame's share without the
// title helper's.
CpuPerTick MeasureCpu(const Boxes& skinned, const Boxes& copy) {
  const int kinds[] = {kTick, kAsking, kFloor};
  double cpu[3] = {}, ticks[3] = {};
  for (int block = 0; block < kCpuBlocks; ++block)
    for (int k = 0; k < 3; ++k) {
      const double cpu0 = WorkCpuMs(), start = Now();
      int n = 0;
      do {
        kKinds[kinds[k]].run(skinned, copy);
        PumpMessages();
        ++n;
      } while (Now() - start < kCpuBlockMs);
      cpu[k] += WorkCpuMs() - cpu0;
      ticks[k] += n;
    }
  return {.blocks = kCpuBlocks, .blockMs = kCpuBlockMs, .withWineserver = CountingTheWineserver(),
          .tick = cpu[0] / ticks[0], .asking = cpu[1] / ticks[1], .floor = cpu[2] / ticks[2]};
}

// Where the tick's time goes besides the platform calls: its writes into the six boxes, its
// three readings of the handle box, and the hung-thread question.
PartTimes MeasureParts(const Boxes& copy) {
  const Text handle = ReadText(kMainWindow, main_controls::kHandleBox);
  const HWND shown = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(handle.c_str(), nullptr, 10)));
  const HWND copies[] = {copy.handle, copy.className, copy.title, copy.x, copy.y, copy.process};
  Text texts[6];
  for (int b = 0; b < 6; ++b) texts[b] = ReadText(kMainWindow, kBoxNames[b]);
  std::vector<double> writes, bareWrites, copyWrites, reads, hung;
  for (int i = 0; i < kPartRounds; ++i) {
    double start = Now();
    for (int b = 0; b < 6; ++b) WriteText(kMainWindow, kBoxNames[b], texts[b]);
    writes.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int b = 0; b < 6; ++b) SetWindowTextA(GetControlHandle(kMainWindow, kBoxNames[b]), texts[b].c_str());
    bareWrites.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int b = 0; b < 6; ++b) SetWindowTextA(copies[b], texts[b].c_str());
    copyWrites.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int n = 0; n < 3; ++n) ReadText(kMainWindow, main_controls::kHandleBox);
    reads.push_back(Now() - start);
    start = Now();
    IsHungAppWindow(shown);
    hung.push_back(Now() - start);
  }
  return {Of(writes).p50, Of(bareWrites).p50, Of(copyWrites).p50, Of(reads).p50, Of(hung).p50};
}

}  // namespace

void TimeScene(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  std::vector<double> times[kKindCount];
  for (int i = 0; i < 100; ++i)  // warm-up
    for (const TickKind& kind : kKinds) {
      kind.run(skinned, copy);
      PumpMessages();
    }
  // Each kind runs right after the others, so that a change in the machine's load falls on all
  // of them alike.
  for (int i = 0; i < scene.timedTicks; ++i)
    for (int k = 0; k < kKindCount; ++k) {
      const double start = Now();
      kKinds[k].run(skinned, copy);
      times[k].push_back(Now() - start);
      PumpMessages();
    }
  TickTimes p;
  for (int k = 0; k < kKindCount; ++k) p[k] = Of(times[k]);
  PrintCpuPerTick(MeasureCpu(skinned, copy));
  PrintTickTimes(scene.timedTicks, p);
  PrintParts(MeasureParts(copy));
}
