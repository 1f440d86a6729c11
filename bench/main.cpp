// The sampling benchmark: on an ordinary desktop and on a busy one, the cost of one inspection
// tick next to the platform work a tick cannot avoid (done on an unskinned copy of the boxes),
// in wineserver requests, CPU and time; the tick next to the same tick asking its title on this
// thread; the tick over a window whose thread is blocked for good; the real program's share of
// a core while it samples, and the same share part by part, each kind of tick run as the program
// runs it; and the memory, windows and handles of a process across 10,000 ticks. Run it as
// `tools/bench`, which counts the requests on a wineserver of its own and names the wineserver's
// process, so that CPU is counted as Linux counts it. This file is the order of a run.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/frame.h"
#include "bench/blocked_window.h"
#include "bench/boxes.h"
#include "bench/paced.h"
#include "bench/processes.h"
#include "bench/program_share.h"
#include "bench/report.h"
#include "bench/requests.h"
#include "bench/scene_times.h"
#include "bench/scenes.h"
#include "bench/scratch.h"
#include "bench/soak.h"
#include "bench/tick_kinds.h"
#include "inspector/hotkeys.h"
#include "inspector/inspection.h"
#include "inspector/main_window.h"

namespace {

// Under tools/bench's request count only the requests are counted; otherwise everything else.
bool g_counting;
// The real program's share, measured before this process loads its own copy of the main window;
// the program runs on, not sampling, until its parts are measured.
ProgramShare g_program;

// The in-process part, run as the creation handler of the benchmark's own hidden start-up
// window: the frame is then set up as in the program (run directory included), and the main
// window loads with its real creation handler, which writes the skinning library into this
// scratch directory and registers F1 and F2. Those two are given back at once, so that a key
// pressed meanwhile starts no timer of its own (while the real program runs, it holds them, and
// the registration fails).
void RunInProcess();

const WindowLayout kBenchWindow{
    .title = L"Vantrel bench", .borderStyle = WindowBorder::None, .controlBox = false,
    .startPosition = StartPosition::StoredPlace, .movable = false, .escCloses = false,
    .shownInTaskbar = false, .visible = false, .width = 10, .height = 10, .onCreate = RunInProcess,
};

void RunScene(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  PlaceCursor();
  PumpMessages();
  InspectionTick();
  PumpMessages();
  PrintScene(scene);
  if (g_counting) {
    CountRequests(scene, skinned, copy);
    return;
  }
  // The program samples this desktop, in blocks alternating with its parts'.
  if (&scene == &kOrdinaryScene) {
    PrintPacedParts(MeasurePaced(skinned, copy), g_program);
    EndTheProgram();
  }
  TimeScene(scene, skinned, copy);
}

void RunInProcess() {
  if (!LoadWindow(kMainWindow, nullptr, false)) {
    std::printf("the main window could not be loaded\n");
    EndTheProgram();
    return;
  }
  HWND main = GetControlHandle(kMainWindow);
  UnregisterHotKey(main, StartHotkey);
  UnregisterHotKey(main, StopHotkey);
  const Boxes skinned = SkinnedBoxes();
  const Boxes copy = CopyBoxes(skinned, main);

  RunScene(kOrdinaryScene, skinned, copy);
  if (!g_counting) Soak();
  EndOrdinaryDesktop();
  ShowBusyDesktop();
  RunScene(kBusyScene, skinned, copy);
  if (!g_counting) MeasureOverABlockedWindow();
  EndTheProgram();
  PostMessageA(main, WM_CLOSE, 0, 0);
  PostMessageA(GetControlHandle(kBenchWindow), WM_CLOSE, 0, 0);
}

}  // namespace

// `bench.exe` measures everything but the requests; `bench.exe --count-requests` only makes the
// ticks whose wineserver requests tools/bench counts. Either runs its measuring copy in a scratch
// directory; the other arguments are the parts that copy starts.
int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (first == kBlockedArgument) return RunBlockedWindow();
  if (first == kOrdinaryArgument) return RunOrdinaryDesktop();
  if (first != kScratchArgument) return RunInScratch(first == kCountArgument);
  setvbuf(stdout, nullptr, _IONBF, 0);
  g_counting = argc >= 3 && std::string(argv[2]) == kCountArgument;
  PrintSystem();
  StartBusyDesktop();  // first, so that its windows lie below every other window of the benchmark
  if (!StartOrdinaryDesktop()) {
    std::printf("the ordinary desktop could not be started\n");
    return 1;
  }
  // While F1 and F2 are still free: the program takes them.
  if (!g_counting && StartTheProgram(ProgramDirectory())) g_program = MeasureTheProgram();
  return RunApplication(kBenchWindow);
}
