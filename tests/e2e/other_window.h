// A plain top-level window of the test process, on a thread of its own, that takes the
// foreground away from the program under test.
#pragma once

#include "tests/thread_window.h"

namespace e2e {

class OtherWindow : public ThreadWindow {
 public:
  // The top left corner of the desktop: clear of the centred windows of the program.
  OtherWindow() : ThreadWindow("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 120}) {}
};

}  // namespace e2e
