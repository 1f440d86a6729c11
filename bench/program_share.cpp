// Running the real program and counting its CPU while it samples.
#include "bench/program_share.h"

#include <windows.h>

#include <cstdio>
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

}  // namespace

void MeasureTheProgram(const std::string& directory) {
  PROCESS_INFORMATION info{};
  if (!StartProgram(directory + "\\vantrel.exe", "", directory.c_str(), false, &info)) {
    std::printf("vantrel.exe could not be started\n");
    return;
  }
  HWND main = nullptr;
  for (int i = 0; i < 1000 && !(main = outside::FindMainWindow(info.dwProcessId)); ++i) Sleep(10);
  if (main) {
    PlaceCursor();
    PressKey(VK_F1);
    Sleep(500);  // the first ticks, past start-up
    PrintSamplingStart(kSamplingSeconds, VisibleTopLevelWindows());
    // tools/bench reads the operating system's own count between these two lines.
    std::printf("  cpu: counting starts\n");
    const double cpu0 = CpuMs(info.hProcess), wall0 = Now();
    Sleep(kSamplingSeconds * 1000);
    const double cpu1 = CpuMs(info.hProcess), wall1 = Now();
    std::printf("  cpu: counting ends\n");
    PressKey(VK_F2);
    const std::vector<HWND> controls = outside::Children(main);
    const size_t handleBox = MainControlPosition(main_controls::kHandleBox);
    PrintSamplingResult(handleBox < controls.size() ? outside::WindowText(controls[handleBox]) : "",
                        cpu0 < 0 || cpu1 < 0 ? -1 : cpu1 - cpu0, wall1 - wall0);
  } else {
    std::printf("vantrel.exe showed no main window\n");
  }
  EndProcess(info);
}
