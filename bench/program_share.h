// The real program's share of a core while it samples the ordinary desktop: under tools/bench as
// Linux counts it, the program's process and the wineserver; elsewhere as the platform counts it.
#pragma once

#include <string>

struct ProgramShare {
  bool measured = false;
  bool withWineserver = false;  // CountingTheWineserver
  double program = 0, wineserver = 0;  // percent of one core
  double Total() const { return program + wineserver; }
};

// Starts vantrel.exe from `directory`, presses F1, counts for ten seconds, presses F2 and ends it.
// Run it while no window of this process has F1 and F2 registered.
ProgramShare MeasureTheProgram(const std::string& directory);
