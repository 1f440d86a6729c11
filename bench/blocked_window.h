// A program that deadlocked: a window of another process whose thread, once the window is shown,
// blocks for good inside its window procedure; and the ticks with the cursor over it.
#pragma once

// The blocked window's process: a copy of this program started with kBlockedArgument.
int RunBlockedWindow();

// Starts the blocked window, ticks over it and prints the times; the cursor goes back to kCursor.
void MeasureOverABlockedWindow();
