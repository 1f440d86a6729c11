// Running the real program, switching its sampling and counting its CPU.
#include "bench/program_share.h"

#include <windows.h>

#include <vector>

#include "bench/cpu_time.h"
#include "bench/processes.h"
#include "bench/report.h"
#include "bench/scenes.h"
#include "bench/timing.h"
#include "inspector/main_window_rows.h"
#include "tools/outside.h"

namespace {

constexpr DWORD kSamplingSeconds = 10;

// Where the program's main window goes once its share is counted: between the ordinary desktop's
// left column and the target, over none of the benchmark's windows.
constexpr POINT kProgramPlace{300, 20};

struct Running {
  PROCESS_INFORMATION info{};
  HWND main = nullptr;
  std::string linuxProcess;  // where CountingTheWineserver
} g_program;

void PressKey(WORD key) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The program's CPU so far and the wineserver's, in milliseconds.
struct ProgramCpu {
  double program, wineserver;
};

ProgramCpu ReadCpu() {
  if (!CountingTheWineserver()) return {CpuMs(g_program.info.hProcess), 0};
  return {g_program.linuxProcess.empty() ? -1 : LinuxCpuMs(g_program.linuxProcess), WineserverCpuMs()};
}

}  // namespace

bool StartTheProgram(const std::string& directory) {
  const std::string exe = directory + "\\vantrel.exe";
  if (!StartProgram(exe, "", directory.c_str(), false, &g_program.info)) {
    PrintProgramNotStarted();
    return false;
  }
  for (int i = 0; i < 1000 && !(g_program.main = outside::FindMainWindow(g_program.info.dwProcessId)); ++i) Sleep(10);
  if (!g_program.main) {
    PrintProgramWithoutWindow();
    EndTheProgram();
    return false;
  }
  g_program.linuxProcess = LinuxProcessWith(exe);
  return true;
}

ProgramShare MeasureTheProgram() {
  ProgramShare share;
  PlaceCursor();
  SampleTheProgram(true);
  Sleep(500);  // the first ticks, past start-up
  const ProgramCpu cpu0 = ReadCpu();
  const double wall0 = Now();
  Sleep(kSamplingSeconds * 1000);
  const ProgramCpu cpu1 = ReadCpu();
  const double wall = Now() - wall0;
  SampleTheProgram(false);
  if (cpu0.program >= 0 && cpu1.program >= 0) {
    share.measured = true;
    share.withWineserver = CountingTheWineserver();
    share.program = 100.0 * (cpu1.program - cpu0.program) / wall;
    share.wineserver = 100.0 * (cpu1.wineserver - cpu0.wineserver) / wall;
  }
  const std::vector<HWND> controls = outside::Children(g_program.main);
  const size_t handleBox = MainControlPosition(main_controls::kHandleBox);
  PrintProgramShare(kSamplingSeconds, VisibleTopLevelWindows(),
                    handleBox < controls.size() ? outside::WindowText(controls[handleBox]) : "", share);
  SetWindowPos(g_program.main, nullptr, kProgramPlace.x, kProgramPlace.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return share;
}

void SampleTheProgram(bool on) { PressKey(on ? VK_F1 : VK_F2); }

double ProgramWorkCpuMs() {
  const ProgramCpu cpu = ReadCpu();
  return cpu.program < 0 ? -1 : cpu.program + cpu.wineserver;
}

bool TheProgramRuns() { return g_program.main != nullptr; }

void EndTheProgram() {
  if (!g_program.info.hProcess) return;
  EndProcess(g_program.info);
  g_program = Running{};
}
