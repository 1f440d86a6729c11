// The report's lines.
#include "bench/report.h"

#include <cstdio>

#include "app/frame.h"
#include "inspector/main_window.h"
#include "tools/outside.h"

namespace {

// What a box of the main window shows; its text lives to the end of the line that prints it.
Text Box(const char* name) { return ReadText(kMainWindow, name); }

void PrintRow(const char* what, const Percentiles& p) {
  std::printf("  %-56s p50 %7.3f ms   p99 %7.3f ms\n", what, p.p50, p.p99);
}

void PrintRatio(const char* what, const Percentiles& a, const Percentiles& b, const char* goal) {
  std::printf("  %-56s p50 %7.3f      p99 %7.3f      %s\n", what, a.p50 / b.p50, a.p99 / b.p99, goal);
}

// A count the platform does not keep reads 0 (under Wine 8 and 10: GetGuiResources, PrivateUsage
// and the process handle count).
std::string Reported(unsigned long long value, const char* unit = "") {
  return value ? std::to_string(value) + unit : std::string("not reported");
}

void PrintResources(const char* when, const Resources& r) {
  std::printf("  %-22s working set %s, private %s, windows %d, GDI objects %s, USER objects %s, kernel handles %s\n",
              when, Reported(r.workingSet / 1024, " KiB").c_str(), Reported(r.privateUsage / 1024, " KiB").c_str(),
              r.windows, Reported(r.gdi).c_str(), Reported(r.user).c_str(), Reported(r.kernel).c_str());
}

}  // namespace

void PrintSystem() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  const char* version = outside::WineVersion();
  std::printf("Running on %s%s%s, %s\n", version ? "Wine " : "Windows", version ? version : "",
              version ? (wow64 ? " in a 64-bit prefix" : " in a 32-bit prefix") : "",
              wow64 ? "this 32-bit benchmark under WOW64" : "a 32-bit system");
}

void PrintScene(const Scene& scene) {
  using namespace main_controls;
  std::printf("%s: %d visible top-level windows; the boxes show handle %s, class %s, title \"%s\", process %s\n",
              scene.description, VisibleTopLevelWindows(), Box(kHandleBox).c_str(), Box(kClassBox).c_str(),
              Box(kTitleBox).c_str(), Box(kProcessBox).c_str());
}

void PrintCpuPerTick(const CpuPerTick& cpu) {
  std::printf("  CPU per tick, %d alternating blocks of %.0f ms of each kind (%s):\n", cpu.blocks, cpu.blockMs,
              cpu.withWineserver ? "this process and the wineserver, as Linux counts them"
                                 : "this process, as the platform counts it");
  std::printf("    tick %.3f ms, tick asking on this thread %.3f ms, floor on the unskinned copy %.3f ms\n", cpu.tick,
              cpu.asking, cpu.floor);
  std::printf("    tick / floor %.3f   goal: <= 1.10;   tick asking on this thread / floor %.3f\n",
              cpu.tick / cpu.floor, cpu.asking / cpu.floor);
}

void PrintTickTimes(int ticksOfEachKind, const TickTimes& p) {
  std::printf("  time of one tick (%d of each kind, interleaved):\n", ticksOfEachKind);
  for (int k = 0; k < kKindCount; ++k) PrintRow(kKinds[k].label, p[k]);
  PrintRatio("tick / floor on the unskinned copy", p[kTick], p[kFloor], "");
  PrintRatio("tick / floor writing the skinned boxes", p[kTick], p[kSkinnedFloor], "goal: <= 1.25");
  PrintRatio("tick / floor without the box writes and reads", p[kTick], p[kBareFloor], "");
  PrintRatio("tick / tick asking on this thread", p[kTick], p[kAsking], "goal: <= 1.10");
  std::printf("  (goal: tick p50 <= 4 ms)\n");
}

void PrintParts(const PartTimes& parts) {
  std::printf("  of which p50: six box writes %.3f ms (SetWindowTextA into the skinned boxes %.3f ms, into the\n"
              "                unskinned copy %.3f ms), three handle box reads %.3f ms, IsHungAppWindow %.3f ms\n",
              parts.writes, parts.skinnedWrites, parts.copyWrites, parts.reads, parts.hungQuestion);
}

void PrintSoak(int ticks, const Resources& before, const Resources& after) {
  std::printf("The benchmark process across %d ticks on the ordinary desktop (goal: no growth):\n", ticks);
  PrintResources("before", before);
  PrintResources("after", after);
  std::printf("  growth: working set %+lld KiB, windows %+d, kernel handles %+ld\n",
              (static_cast<long long>(after.workingSet) - static_cast<long long>(before.workingSet)) / 1024,
              after.windows - before.windows, static_cast<long>(after.kernel) - static_cast<long>(before.kernel));
}

void PrintTicksOverBlockedWindow(int ticks, const Percentiles& times) {
  using namespace main_controls;
  std::printf("Inspection tick over a window of another process blocked for good (%d ticks, the boxes show\n"
              "handle %s, class %s, title \"%s\"):\n",
              ticks, Box(kHandleBox).c_str(), Box(kClassBox).c_str(), Box(kTitleBox).c_str());
  std::printf("  tick   p50 %7.3f ms   p99 %7.3f ms   longest %7.3f ms\n", times.p50, times.p99, times.max);
}

void PrintProgramShare(DWORD seconds, int visibleWindows, const std::string& handleBoxText, const ProgramShare& share) {
  std::printf("vantrel.exe sampling on the ordinary desktop for %lu s (%d visible top-level windows):\n", seconds,
              visibleWindows);
  std::printf("  its handle box shows %s\n", handleBoxText.empty() ? "nothing" : handleBoxText.c_str());
  if (!share.measured) std::printf("  CPU share: not reported\n");
  else if (share.withWineserver)
    std::printf("  CPU share of one core as Linux counts it: vantrel.exe %.1f %%, the wineserver %.1f %%, together %.1f %%\n",
                share.program, share.wineserver, share.Total());
  // Wine's GetProcessTimes for another process counts about a tenth of the time Linux counts.
  else if (outside::RunningUnderWine())
    std::printf("  CPU share of one core, as Wine's GetProcessTimes counts it, far too low: %.1f %%\n", share.program);
  else std::printf("  CPU share of one core, as Windows counts it: %.1f %%\n", share.program);
}

void PrintProgramNotStarted() { std::printf("vantrel.exe could not be started\n"); }

void PrintProgramWithoutWindow() { std::printf("vantrel.exe showed no main window\n"); }

void PrintPacedParts(const PacedShares& p, const ProgramShare& program) {
  const double* s = p.share;
  std::printf("  CPU share of one core (%s), %d alternating\n"
              "  blocks of %.0f ms of each: the kinds run from a 20 ms timer through the program's message loop,\n"
              "  and the real program sampling:\n",
              p.withWineserver ? "the process and the wineserver, as Linux counts them"
                               : "the process, as the platform counts it",
              p.rounds, p.blockMs);
  const auto row = [](const char* what, double share) { std::printf("    %-60s %5.1f %%\n", what, share); };
  row("this process at rest, no timer (its other threads)", s[kAtRest]);
  std::printf("  the running program's parts, each the difference of two kinds:\n");
  row("the timer and the message loop, nothing done on WM_TIMER", s[kTimerAlone] - s[kAtRest]);
  row("the platform's queries of a tick (the floor without boxes)", s[kPacedBareFloor] - s[kTimerAlone]);
  row("six box writes, three reads, their painting (unskinned)", s[kPacedFloor] - s[kPacedBareFloor]);
  row("the skin (the same writes into the program's boxes)", s[kPacedSkinned] - s[kPacedFloor]);
  row("the frame (the tick asking on this thread, over that)", s[kPacedAsking] - s[kPacedSkinned]);
  row("the title helper (the tick, over the tick asking here)", s[kPacedTick] - s[kPacedAsking]);
  const double parts = s[kPacedTick] - s[kAtRest];
  std::printf("    %-60s %5.1f %%   (%.1f ticks a second)\n", "together: the program's tick as the program runs it", parts,
              p.ticksPerSecond[kPacedTick]);
  // Under Wine only Linux's count is comparable: the platform's misses the wineserver's share, and
  // for another process counts about a tenth of the time.
  const bool comparable = program.measured && program.withWineserver == p.withWineserver &&
                          (p.withWineserver || !outside::RunningUnderWine());
  if (s[kProgramSampling] < 0) std::printf("    the program itself: not measured\n");
  else if (comparable)
    std::printf("    %-60s %5.1f %%   (parts - program: %+.1f points)\n", "the program itself, vantrel.exe sampling",
                s[kProgramSampling], parts - s[kProgramSampling]);
  else std::printf("    the program itself: not counted the same way\n");
}
