// Prints the display's DPI as a DPI-aware program sees it ("display N") and the DPI a program
// that is not DPI-aware is given ("program N"): the check that a test session shows the DPI it
// asked for, and what the platform makes of a program such as the tool there.
#include <windows.h>

#include <cstdio>

#include "app/dpi.h"
#include "tests/dpi_view.h"

int main() {
  const int program = ScreenDpi();
  dpi_view::Aware aware;
  if (aware.ok()) std::printf("display %d\n", ScreenDpi());
  std::printf("program %d\n", program);
  return 0;
}
