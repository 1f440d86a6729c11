// What the runner says of the machine.
#include "tests/bundle/machine.h"

#include <windows.h>

#include "tools/outside.h"

namespace {

// The Windows version as the kernel has it: GetVersionExA gives a program without a manifest
// that names the version 6.2, whatever runs.
std::string WindowsVersion() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto get = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (!get || get(&info) != 0) return "?";
  return std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
         std::to_string(info.dwBuildNumber);
}

}  // namespace

std::string DescribeMachine() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  const char* wine = outside::WineVersion();
  std::string platform = wine ? "Wine " + std::string(wine) + " as Windows " + WindowsVersion()
                              : "Windows " + WindowsVersion();
  return platform + (wow64 ? ", 64-bit" : ", 32-bit") + ", code page " + std::to_string(GetACP()) + ", screen " +
         std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " x " + std::to_string(GetSystemMetrics(SM_CYSCREEN)) +
         " at " + std::to_string(dpi) + " DPI, " + std::to_string(GetSystemMetrics(SM_CMONITORS)) + " monitor(s)";
}
