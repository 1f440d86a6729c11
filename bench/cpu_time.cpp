// Reading the platform's and Linux's counts of CPU time.
#include "bench/cpu_time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/handles.h"
#include "tools/outside.h"

namespace {

// Under Wine the Linux file system is drive Z:, and tools/bench names the wineserver's process
// and the clock tick; Wine's GetProcessTimes misses most of what the wineserver spends for the
// process.
double LinuxCpuMs(const std::string& process) {
  const std::string path = "Z:\\proc\\" + process + "\\stat";
  const OwnedHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return -1;
  char text[1024] = {};
  DWORD got = 0;
  ReadFile(file.get(), text, sizeof text - 1, &got, nullptr);
  // utime and stime are the 14th and 15th fields; the 2nd, the name, may hold spaces.
  const char* p = std::strrchr(text, ')');
  if (!p) return -1;
  unsigned long long user = 0, system = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
  static const double tick = std::atof(std::getenv("VANTREL_BENCH_CLK_TCK") ? std::getenv("VANTREL_BENCH_CLK_TCK") : "100");
  return static_cast<double>(user + system) * 1000.0 / tick;
}

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

const char* const g_serverPid = std::getenv("VANTREL_BENCH_WINESERVER_PID");

}  // namespace

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

bool CountingTheWineserver() { return outside::RunningUnderWine() && g_serverPid && *g_serverPid; }

double WorkCpuMs() {
  if (!CountingTheWineserver()) return CpuMs(GetCurrentProcess());
  return LinuxCpuMs("self") + LinuxCpuMs(g_serverPid);
}
