// The six boxes a tick writes: the main window's own, whose writes the skin and the frame take part
// in, and an unskinned copy of them, whose writes only the platform handles.
#pragma once

#include <windows.h>

#include "inspector/main_window.h"

struct Boxes {
  HWND handle, className, title, x, y, process;
};

// The main window's boxes by control name, in the order of Boxes' members.
inline constexpr const char* kBoxNames[] = {main_controls::kHandleBox,  main_controls::kClassBox,
                                            main_controls::kTitleBox,   main_controls::kCursorXBox,
                                            main_controls::kCursorYBox, main_controls::kProcessBox};

// The main window's boxes, once it is loaded.
Boxes SkinnedBoxes();

// EDIT controls with the same styles, places, fonts and limits as `boxes`, in a plain window
// beside the main window. The skin leaves them alone (they are not inside one of the program's
// frames), and so does the frame.
Boxes CopyBoxes(const Boxes& boxes, HWND main);
