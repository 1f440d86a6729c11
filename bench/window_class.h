// The window classes of the benchmark's own windows: the scenes', the unskinned copy's and the
// blocked window's.
#pragma once

#include <windows.h>

// Registers the class; its lpszClassName and hInstance are what windows of it are made with.
inline WNDCLASSA RegisterBenchClass(const char* name, WNDPROC procedure, int backgroundColour,
                                    HCURSOR cursor = nullptr) {
  WNDCLASSA cls{};
  cls.lpfnWndProc = procedure;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
  cls.hCursor = cursor;
  cls.lpszClassName = name;
  RegisterClassA(&cls);
  return cls;
}
