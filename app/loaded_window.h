// The frame's inside: a window that exists at run time and its controls.
#pragma once

#include <windows.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "app/dpi.h"
#include "app/layout.h"
#include "app/text.h"

struct LoadedWindow;

// One control of a loaded window: its layout row, its native window and what it owns.
// Each kind (label, edit box, button, timer) is a subclass with its own file.
class Control {
 public:
  Control(const ControlLayout& layout, LoadedWindow& window) : layout_(layout), window_(window) {}
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control() = default;

  // Creates the native window, hidden, as a child of the loaded window.
  virtual bool Create() = 0;

  virtual Text ReadText() const { return Text(); }
  virtual void WriteText(const Text&) {}
  virtual int32_t ReadPeriod() const { return 0; }
  virtual void WritePeriod(int32_t) {}
  // Whether the kind handles this WM_COMMAND notification code; the frame sends the control
  // back only those.
  virtual bool HandlesNotification(WORD) const { return false; }

  const ControlLayout& layout() const { return layout_; }
  LoadedWindow& window() const { return window_; }
  HWND hwnd() const { return hwnd_; }

 protected:
  // Messages of the control's native window; the default passes them to the base procedure.
  virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  // The native window's text, in Unicode.
  WideText UnicodeText() const;
  // Passes a message on to the native window's own procedure, in the character set it was
  // subclassed in.
  LRESULT CallBase(UINT message, WPARAM wParam, LPARAM lParam);

  // Creates a native window of one of the frame's own classes, whose procedure is ControlProc: a
  // Unicode window, whose text is the program's own words.
  bool CreateOwnClass(const wchar_t* className, DWORD style, UINT classStyle);
  // Creates a system control (EDIT, BUTTON) and subclasses it with ControlProc: a Unicode window
  // for a control that shows the program's words, an ANSI one for a box that holds values of the
  // ANSI code page (whose length limit then counts bytes, and whose text reads as those bytes).
  bool CreateSubclassed(const char* className, DWORD style, DWORD exStyle, bool unicode);
  // Applies a border style to the native window with SWP_FRAMECHANGED.
  void ApplyBorderStyle(ControlBorder border);
  // Creates the font from the layout's record at the window's DPI (none: nullptr, meaning
  // DEFAULT_GUI_FONT), for a box of values.
  HFONT CreateLayoutFont() const;
  // Creates the font of a control that shows the layout's text, the program's own words: the
  // layout's font, or one like it that has a glyph for every character of the text where it has
  // not (own_text_font.h). nullptr means DEFAULT_GUI_FONT, which has them.
  HFONT CreateTextFont() const;
  // The control's rectangle in its window's client area, at the window's DPI.
  RECT Place() const;

  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  const ControlLayout& layout_;
  LoadedWindow& window_;
  HWND hwnd_ = nullptr;
  WNDPROC baseProc_ = DefWindowProcW;
  bool unicode_ = true;  // the character set of baseProc_ and of the messages ControlProc gets
};

std::unique_ptr<Control> MakeLabel(const ControlLayout&, LoadedWindow&);
std::unique_ptr<Control> MakeEditBox(const ControlLayout&, LoadedWindow&);
std::unique_ptr<Control> MakeButton(const ControlLayout&, LoadedWindow&);
std::unique_ptr<Control> MakeTimer(const ControlLayout&, LoadedWindow&);

struct LoadedWindow {
  explicit LoadedWindow(const WindowLayout& l) : layout(l) {}

  // The control of this name, or of this native window; nullptr when there is none. Names are
  // compared byte for byte: lstrcmpA compares as words of the user's language, by the code page,
  // and under UTF-8 the bytes of one name that are no UTF-8 match those of any other.
  Control* Find(const char* name) const {
    for (auto& control : controls)
      if (std::strcmp(control->layout().name, name) == 0) return control.get();
    return nullptr;
  }
  Control* FindByHandle(HWND control) const {
    for (auto& c : controls)
      if (c->hwnd() == control) return c.get();
    return nullptr;
  }

  const WindowLayout& layout;
  int dpi = kLayoutDpi;  // the screen's as the program saw it when the window was loaded
  HWND hwnd = nullptr;
  HWND parent = nullptr;  // the parent window it was loaded with, or none
  std::vector<std::unique_ptr<Control>> controls;

  // Modal and focus state.
  bool modal = false;
  std::vector<std::pair<HWND, BOOL>> disabledWindows;  // window, enabled state before
  HWND savedFocus = nullptr;
};
