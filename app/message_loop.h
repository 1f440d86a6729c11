// The message loops: the main loop, the nested loop of a modal run, and what every loop does
// with one message; and the end of a loaded window, which may end a loop.
#pragma once

#include <windows.h>

struct LoadedWindow;

// One message of any loop: keyboard rules first, then translation and dispatch.
void DispatchOne(const MSG& message);
// Dispatches the messages already waiting; a WM_QUIT among them stops it and is posted again,
// for the main loop to see.
void DispatchWaitingMessages();
// The main loop, until WM_QUIT; the result is its exit code. Once it has begun, the end of the
// last loaded window posts that WM_QUIT.
int RunMessageLoop();

// Runs a modal window until it is destroyed or WM_QUIT comes; the windows it disabled are
// enabled again however the run ends, as the window's destruction begins.
void RunModal(LoadedWindow& window);
// Sends the activation of a window that a modal run has disabled to the modal window instead;
// false when it is not such a window.
bool RedirectActivationToModal(LoadedWindow& window);

// The end of a loaded window, at WM_NCDESTROY of its native window (or when it never got one):
// it gives back what its modal run disabled, wakes the nested loop that waits for it and is
// taken off the list; the last one ends the main loop.
void ForgetWindow(LoadedWindow& window);
