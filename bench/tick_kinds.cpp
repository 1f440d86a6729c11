// The tick kinds' table, and the one tick of them that the program does not have.
#include "bench/tick_kinds.h"

#include <cstdint>

#include "app/frame.h"
#include "bench/floor.h"
#include "inspector/inspection.h"
#include "inspector/main_window.h"
#include "inspector/process_name.h"
#include "inspector/title_query.h"

namespace {

// The program's tick with the title asked on this thread, as it was asked before the helpers:
// the same six steps, so that the two ticks differ only in how the question travels.
HWND HandleFromBox() {
  const auto low = static_cast<uint32_t>(
      TruncateToInteger(TextToNumber(ReadText(kMainWindow, main_controls::kHandleBox))));
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(low));
}

Text CursorText(bool x) {
  POINT point;
  return GetCursorPos(&point) ? IntegerToText(x ? point.x : point.y) : Text();
}

void TickAskingOnThisThread() {
  using namespace main_controls;
  WriteText(kMainWindow, kHandleBox, IntegerToText(static_cast<int32_t>(reinterpret_cast<uintptr_t>(FindWindowUnderCursor()))));
  WriteText(kMainWindow, kClassBox, QueryClassName(HandleFromBox()));
  const HWND titled = HandleFromBox();
  WriteText(kMainWindow, kTitleBox, IsWindow(titled) && !IsHungAppWindow(titled) ? AskWindowText(titled) : Text());
  WriteText(kMainWindow, kCursorXBox, CursorText(true));
  WriteText(kMainWindow, kCursorYBox, CursorText(false));
  WriteText(kMainWindow, kProcessBox, QueryProcessName(HandleFromBox()));
}

}  // namespace

const TickKind kKinds[kKindCount] = {
    {"tick", "tick (the title asked through a helper)", [](const Boxes&, const Boxes&) { InspectionTick(); }},
    {"asking", "tick with the title asked on this thread", [](const Boxes&, const Boxes&) { TickAskingOnThisThread(); }},
    {"floor", "floor: platform calls, unskinned copy of the boxes", [](const Boxes&, const Boxes& c) { FloorTick(&c); }},
    {"skinned-floor", "floor writing the program's own (skinned) boxes", [](const Boxes& b, const Boxes&) { FloorTick(&b); }},
    {"bare-floor", "floor without the box writes and reads", [](const Boxes&, const Boxes&) { FloorTick(nullptr); }},
};

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}
