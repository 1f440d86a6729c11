// The machine a run took place on, in one line for its log: the platform (Windows, or Wine and the
// Windows it plays), its bitness, the code page and the screen, which decide what skips.
#pragma once

#include <string>

std::string DescribeMachine();
