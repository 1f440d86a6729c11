// Running each kind of tick from a timer and a message loop, in alternating blocks.
#include "bench/paced.h"

#include <windows.h>

#include "app/message_loop.h"
#include "bench/cpu_time.h"
#include "bench/program_share.h"
#include "bench/tick_kinds.h"
#include "bench/timing.h"
#include "bench/window_class.h"

namespace {

constexpr UINT kPeriodMs = 20;  // the program's sampling period (inspector/hotkeys.cpp)
constexpr int kRounds = 4;
constexpr double kBlockMs = 2000;
constexpr UINT_PTR kTimerId = 1;

constexpr DWORD kProgramStartMs = 300;  // the program's first ticks of a block, not counted

// The tick kind each paced kind runs on WM_TIMER; -1 for none.
constexpr int kRuns[kPacedCount] = {-1, -1, kBareFloor, kFloor, kSkinnedFloor, kAsking, kTick, -1};

struct Pacing {
  int kind = -1;
  int ticks = 0;
  const Boxes* skinned = nullptr;
  const Boxes* copy = nullptr;
} g_pacing;

LRESULT CALLBACK PacerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kTimerId) {
    if (g_pacing.kind >= 0) kKinds[g_pacing.kind].run(*g_pacing.skinned, *g_pacing.copy);
    ++g_pacing.ticks;
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Runs one block of `kind` and adds its CPU, wall time and ticks. The loop is the program's
// (GetMessageA, then DispatchOne), and it ends at the first message after the block's time.
void RunBlock(HWND pacer, int kind, double* cpuMs, double* wallMs, int* ticks) {
  g_pacing.kind = kRuns[kind];
  g_pacing.ticks = 0;
  if (kind == kProgramSampling) {
    SampleTheProgram(true);
    Sleep(kProgramStartMs);
  }
  const auto cpu = [kind] { return kind == kProgramSampling ? ProgramWorkCpuMs() : WorkCpuMs(); };
  const double cpu0 = cpu(), start = Now();
  if (kind == kAtRest || kind == kProgramSampling) {
    Sleep(static_cast<DWORD>(kBlockMs));
  } else {
    SetTimer(pacer, kTimerId, kPeriodMs, nullptr);
    MSG message;
    while (Now() - start < kBlockMs) {
      const BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got <= 0) {
        // The benchmark's own end must still reach its loop.
        if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      DispatchOne(message);
    }
    KillTimer(pacer, kTimerId);
  }
  const double cpu1 = cpu();
  *wallMs += Now() - start;
  if (kind == kProgramSampling) SampleTheProgram(false);
  *cpuMs = cpu0 < 0 || cpu1 < 0 || *cpuMs < 0 ? -1 : *cpuMs + cpu1 - cpu0;
  *ticks += g_pacing.ticks;
}

}  // namespace

PacedShares MeasurePaced(const Boxes& skinned, const Boxes& copy) {
  const WNDCLASSA cls = RegisterBenchClass("VantrelBenchPacer", PacerProc, COLOR_WINDOW);
  HWND pacer = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, cls.hInstance,
                               nullptr);
  g_pacing.skinned = &skinned;
  g_pacing.copy = &copy;
  double cpu[kPacedCount] = {}, wall[kPacedCount] = {};
  int ticks[kPacedCount] = {};
  // Kinds alternate block by block, so that a change in the machine's load falls on all alike.
  const int kinds = TheProgramRuns() ? kPacedCount : kProgramSampling;
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < kinds; ++k) RunBlock(pacer, k, &cpu[k], &wall[k], &ticks[k]);
  DestroyWindow(pacer);
  PacedShares shares{};
  shares.rounds = kRounds;
  shares.blockMs = kBlockMs;
  shares.withWineserver = CountingTheWineserver();
  for (int k = 0; k < kPacedCount; ++k) {
    shares.share[k] = k < kinds && cpu[k] >= 0 ? 100.0 * cpu[k] / wall[k] : -1;
    shares.ticksPerSecond[k] = k < kinds ? 1000.0 * ticks[k] / wall[k] : 0;
  }
  return shares;
}
