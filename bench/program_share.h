// The real program's share of a core while it samples the ordinary desktop, as the platform
// counts it; tools/bench adds Linux's count between the two lines this prints around the count.
#pragma once

#include <string>

// Starts vantrel.exe from `directory`, presses F1, counts for ten seconds, presses F2 and ends it.
// Run it while no window of this process has F1 and F2 registered.
void MeasureTheProgram(const std::string& directory);
