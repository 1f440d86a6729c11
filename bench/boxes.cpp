// Finding the main window's boxes and making their unskinned copy.
#include "bench/boxes.h"

#include "app/frame.h"
#include "bench/window_class.h"

namespace {

// White boxes, as the main window's are: the parent answers their colour question as the frame
// answers it for those, so that painting costs both the same.
LRESULT CALLBACK CopyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOREDIT) {
    SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CopyBox(HWND box, HWND parent) {
  RECT r;
  GetWindowRect(box, &r);
  MapWindowPoints(nullptr, GetParent(box), reinterpret_cast<POINT*>(&r), 2);
  HWND copy = CreateWindowExA(GetWindowLongA(box, GWL_EXSTYLE), "EDIT", "", GetWindowLongA(box, GWL_STYLE), r.left,
                              r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  SendMessageA(copy, WM_SETFONT, SendMessageA(box, WM_GETFONT, 0, 0), FALSE);
  SendMessageA(copy, EM_LIMITTEXT, SendMessageA(box, EM_GETLIMITTEXT, 0, 0), 0);
  return copy;
}

}  // namespace

Boxes SkinnedBoxes() {
  const auto box = [](int i) { return GetControlHandle(kMainWindow, kBoxNames[i]); };
  return {box(0), box(1), box(2), box(3), box(4), box(5)};
}

Boxes CopyBoxes(const Boxes& boxes, HWND main) {
  const WNDCLASSA cls = RegisterBenchClass("VantrelBenchBoxes", CopyProc, COLOR_BTNFACE);
  RECT frame, client;
  GetWindowRect(main, &frame);
  GetClientRect(main, &client);
  HWND parent = CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                frame.left - client.right - 12, frame.top, client.right + 2, client.bottom + 2,
                                nullptr, nullptr, cls.hInstance, nullptr);
  return {CopyBox(boxes.handle, parent), CopyBox(boxes.className, parent), CopyBox(boxes.title, parent),
          CopyBox(boxes.x, parent),      CopyBox(boxes.y, parent),         CopyBox(boxes.process, parent)};
}
