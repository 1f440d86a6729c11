// The soak: many ticks of the program on the ordinary desktop, and whether this process grows.
#pragma once

// Runs the program's tick 10,000 times and prints what this process holds before and after.
void Soak();
