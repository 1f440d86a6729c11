// The inspection tick: the window under the cursor, its class, title, the cursor position and
// its process, written into the six boxes of the main window.
#pragma once

#include <windows.h>

#include "app/text.h"

// The timer event handler of the main window's sampling timer.
void InspectionTick();

// The smallest visible window containing the cursor among the one WindowFromPoint finds and
// its siblings below it; 0 when there is none.
HWND FindWindowUnderCursor();

// The class name; the 255 blanks of the buffer when the platform writes nothing.
Text QueryClassName(HWND window);

// The whole window text, or the empty text for no window, no text or no answer in time. The
// user-interface thread waits on another thread's window at most kTitleAnswerWaitMs.
Text QueryWindowTitle(HWND window);
