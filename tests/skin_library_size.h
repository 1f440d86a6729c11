// The size the program carries the skinning library in, and writes it out at: the library padded
// with zeros (skin/data).
#pragma once

#include <cstdint>

// 88,576 bytes; the coverage build (tools/coverage) gives its instrumented library more room.
#ifdef VANTREL_COVERAGE_SKIN_LIBRARY_SIZE
inline constexpr uint32_t kSkinLibrarySize = VANTREL_COVERAGE_SKIN_LIBRARY_SIZE;
#else
inline constexpr uint32_t kSkinLibrarySize = 88576;
#endif
