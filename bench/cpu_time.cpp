// Reading the platform's and Linux's counts of CPU time, and finding a program's Linux process.
#include "bench/cpu_time.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/handles.h"
#include "tools/outside.h"

namespace {

const char* const g_serverPid = std::getenv("VANTREL_BENCH_WINESERVER_PID");

bool ServerNamed() { return outside::RunningUnderWine() && g_serverPid && *g_serverPid; }

// A file of a Linux process under /proc (the Linux file system is Wine's drive Z:), whole; empty
// when it cannot be read. Under Wine the wineserver opens the file and hands the descriptor over,
// so /proc/self would be the wineserver's own: a process is always named by its number.
std::string ProcFile(const std::string& process, const char* name) {
  const std::string path = "Z:\\proc\\" + process + "\\" + name;
  const OwnedHandle file(
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return std::string();
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) text.append(chunk, got);
  return text;
}

// The value of `name` in a /proc environ file (NUL-separated NAME=value entries), empty when
// it is not there.
std::string EnvironValue(const std::string& entries, const std::string& name) {
  const std::string key = name + "=";
  for (size_t at = 0; at < entries.size();) {
    const size_t end = std::min(entries.find('\0', at), entries.size());
    if (entries.compare(at, key.size(), key) == 0) return entries.substr(at + key.size(), end - at - key.size());
    at = end + 1;
  }
  return std::string();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// This process's Linux process: the one with its path and arguments (Wine gives a program's
// Linux process the Windows command line, its arguments NUL-separated there).
const std::string& OwnLinuxProcess() {
  static const std::string own = [] {
    const char* line = GetCommandLineA();
    const bool quoted = *line == '"';
    const char* arguments = quoted ? std::strchr(line + 1, '"') : std::strchr(line, ' ');
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string wanted = path;
    if (arguments) wanted += arguments + (quoted ? 1 : 0);
    return LinuxProcessWith(wanted);
  }();
  return own;
}

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

}  // namespace

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

bool CountingTheWineserver() { return ServerNamed() && !OwnLinuxProcess().empty(); }

double WorkCpuMs() {
  if (!CountingTheWineserver()) return CpuMs(GetCurrentProcess());
  return LinuxCpuMs(OwnLinuxProcess()) + LinuxCpuMs(g_serverPid);
}

// tools/bench names the wineserver's process and the clock tick; Wine's GetProcessTimes misses
// most of what the wineserver spends for a process, and for another process it counts about a
// tenth of its own time.
double LinuxCpuMs(const std::string& process) {
  const std::string text = ProcFile(process, "stat");
  // utime and stime are the 14th and 15th fields; the 2nd, the name, may hold spaces.
  const char* p = std::strrchr(text.c_str(), ')');
  if (!p) return -1;
  unsigned long long user = 0, system = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
  static const double tick = std::atof(std::getenv("VANTREL_BENCH_CLK_TCK") ? std::getenv("VANTREL_BENCH_CLK_TCK") : "100");
  return static_cast<double>(user + system) * 1000.0 / tick;
}

double WineserverCpuMs() { return ServerNamed() ? LinuxCpuMs(g_serverPid) : -1; }

// Other engineers' prefixes may run a program of the same path, so the prefix must match too:
// the wineserver's own.
std::string LinuxProcessWith(const std::string& part) {
  if (!ServerNamed()) return std::string();
  const std::string prefix = EnvironValue(ProcFile(g_serverPid, "environ"), "WINEPREFIX");
  const std::string wanted = Lower(part);
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
  if (search == INVALID_HANDLE_VALUE) return std::string();
  std::string process;
  do {
    const std::string name = found.cFileName;
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::string line = ProcFile(name, "cmdline");
    std::replace(line.begin(), line.end(), '\0', ' ');
    if (Lower(line).find(wanted) != std::string::npos &&
        EnvironValue(ProcFile(name, "environ"), "WINEPREFIX") == prefix)
      process = name;
  } while (process.empty() && FindNextFileA(search, &found));
  FindClose(search);
  return process;
}
