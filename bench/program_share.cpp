// Running the real program and counting its CPU while it samples.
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

void PressKey(WORD key) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The program's CPU so far and the wineserver's, in milliseconds: Linux's count where
// CountingTheWineserver (the program's Linux process named), otherwise the platform's.
struct ProgramCpu {
  double program, wineserver;
};

ProgramCpu ReadCpu(HANDLE process, const std::string& linuxProcess) {
  if (!CountingTheWineserver()) return {CpuMs(process), 0};
  return {linuxProcess.empty() ? -1 : LinuxCpuMs(linuxProcess), WineserverCpuMs()};
}

}  // namespace

ProgramShare MeasureTheProgram(const std::string& directory) {
  ProgramShare share;
  PROCESS_INFORMATION info{};
  const std::string exe = directory + "\\vantrel.exe";
  if (!StartProgram(exe, "", directory.c_str(), false, &info)) {
    PrintProgramNotStarted();
    return share;
  }
  HWND main = nullptr;
  for (int i = 0; i < 1000 && !(main = outside::FindMainWindow(info.dwProcessId)); ++i) Sleep(10);
  if (main) {
    const std::string linuxProcess = LinuxProcessWith(exe);
    PlaceCursor();
    PressKey(VK_F1);
    Sleep(500);  // the first ticks, past start-up
    const ProgramCpu cpu0 = ReadCpu(info.hProcess, linuxProcess);
    const double wall0 = Now();
    Sleep(kSamplingSeconds * 1000);
    const ProgramCpu cpu1 = ReadCpu(info.hProcess, linuxProcess);
    const double wall = Now() - wall0;
    PressKey(VK_F2);
    if (cpu0.program >= 0 && cpu1.program >= 0) {
      share.measured = true;
      share.withWineserver = CountingTheWineserver();
      share.program = 100.0 * (cpu1.program - cpu0.program) / wall;
      share.wineserver = 100.0 * (cpu1.wineserver - cpu0.wineserver) / wall;
    }
    const std::vector<HWND> controls = outside::Children(main);
    const size_t handleBox = MainControlPosition(main_controls::kHandleBox);
    PrintProgramShare(kSamplingSeconds, VisibleTopLevelWindows(),
                      handleBox < controls.size() ? outside::WindowText(controls[handleBox]) : "", share);
  } else {
    PrintProgramWithoutWindow();
  }
  EndProcess(info);
  return share;
}
