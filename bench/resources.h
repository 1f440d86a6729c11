// What this process holds: its memory, windows and objects.
#pragma once

#include <windows.h>

struct Resources {
  SIZE_T workingSet = 0, privateUsage = 0;
  int windows = 0;  // top-level and child windows of this process
  DWORD gdi = 0, user = 0, kernel = 0;
};

Resources MeasureResources();
