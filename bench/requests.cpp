// The marks in the request log and the ticks between them.
#include "bench/requests.h"

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "bench/tick_kinds.h"

namespace {

constexpr int kCountedTicks = 100;

// Opening an event of this name is one request whose name the log shows. A mark that begins the
// ticks names the threads whose requests count: those of this process, the busy desktop's thread
// left out. The end mark's thread walk comes before its request and so falls inside the count:
// under Wine 8 three requests for each thread of the machine, about 1.5 a tick here, on every
// kind alike.
void Mark(const char* what, const char* scene, const char* kind) {
  std::string name = std::string("VantrelBenchMark ") + what + " " + scene + " " + kind + " " +
                     std::to_string(kCountedTicks);
  HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(threads, &entry); more; more = Thread32Next(threads, &entry)) {
    char id[16];
    wsprintfA(id, " %04lx", static_cast<unsigned long>(entry.th32ThreadID));
    if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != BusyDesktopThreadId()) name += id;
  }
  CloseHandle(threads);
  if (HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str())) CloseHandle(event);
}

}  // namespace

void CountRequests(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  for (const TickKind& kind : kKinds) {
    for (int i = 0; i < 10; ++i) {  // warm-up
      kind.run(skinned, copy);
      PumpMessages();
    }
    Mark("begin", scene.name, kind.name);
    for (int i = 0; i < kCountedTicks; ++i) {
      kind.run(skinned, copy);
      PumpMessages();
    }
    Mark("end", scene.name, kind.name);
  }
}
