// What the skinning library's files share: the skin in use, each skinned window's state, and
// the routines one file offers the others.
#pragma once

#include <windows.h>

#include "skin/library/skin_format.h"

namespace skin {

enum class Kind { Frame, Edit, Button };

struct WindowState {
  WNDPROC original;
  bool unicode;     // the window's character set, in which its messages reach SkinProc
  Kind kind;
  bool active;      // frames: the caption is drawn active
  bool leaveArmed;  // a WM_(NC)MOUSELEAVE has been asked for
  bool pressed;     // frames: the pointer is over the caption button being tracked
  int hot;          // frames: hit code of the caption button under the pointer; buttons: 1 if hot
  int tracking;     // frames: hit code of the caption button held down, 0 when none
};

extern HMODULE g_module;
extern SkinView g_skin;
extern bool g_attached;
extern bool g_glass;

// states.cpp: the state of a skinned window of the calling thread, or nullptr.
void InitStates();
WindowState* StateOf(HWND hwnd);
WindowState* AddState(HWND hwnd, Kind kind);
void ForgetState(HWND hwnd);
void ForgetThreadStates(DWORD thread);

// entries.cpp
// Passes a message on to the window's procedure from before the skin, in the window's own
// character set: a message of a Unicode window handed on as ANSI would lose every character of
// its text that the code page lacks.
LRESULT CallOriginal(HWND hwnd, const WindowState* state, UINT message, WPARAM wParam, LPARAM lParam);
void ArmLeave(HWND hwnd, WindowState* state, DWORD flags);
void KeepNonClientOurs(HWND hwnd);
bool AsciiEqualNoCase(const char* a, const char* b);

// colours.cpp
void CreateBrushes();
void PatchImports(HMODULE module);

// drawing.cpp
// An off-screen 32-bit bitmap in a memory DC of its own, drawn on with GDI or pixel by pixel,
// which frees both once. It cannot be copied, as a copy would free them twice; nothing moves
// one, so it has no move either.
struct Surface {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;

  Surface() = default;
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  bool Create(HDC target, int w, int h);
  ~Surface();
  // Colours are COLORREFs; the bitmap holds 0x00RRGGBB.
  void Set(int x, int y, uint32_t colour);
  uint32_t Get(int x, int y) const;
};

void Fill(HDC dc, const RECT& rect, COLORREF colour);
void Line(HDC dc, int left, int top, int right, int bottom, COLORREF colour);
void EdgeRing(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
void SunkenEdge(HDC dc, RECT r);

// non_client.cpp
void PaintNonClient(HWND hwnd);
LRESULT FrameMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam);

// button.cpp
bool IsPushButtonStyle(DWORD style);
LRESULT ButtonMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam);

// edit.cpp
LRESULT EditMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace skin
