// The cases a GoogleTest program lists (--gtest_list_tests), by the full names a filter takes.
#pragma once

#include <string>
#include <vector>

// "Suite.Case" for each case of the listing, in its order; value-parameterised cases keep their
// instance prefix and index ("Fixture/Suite.Case/i686"), and the listing's comments are left out.
std::vector<std::string> ParseCaseList(const std::string& listing);
