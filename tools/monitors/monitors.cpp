// Prints the monitors of the desktop it runs on, one line each ("left top right bottom", then
// "primary" for the primary one), in the order the platform lists them: the check that a test
// session shows the layout it asked for.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, RECT*, LPARAM) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  const RECT& r = info.rcMonitor;
  std::printf("%ld %ld %ld %ld%s\n", r.left, r.top, r.right, r.bottom,
              (info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "");
  return TRUE;
}

}  // namespace

int main() {
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  return 0;
}
