// Reading GoogleTest's listing: a suite on a line of its own ending in '.', its cases below it
// indented by two spaces, either followed by "  # " and the parameter it was made with.
#include "tests/bundle/case_list.h"

namespace {

std::string WithoutComment(const std::string& line) {
  std::string kept = line.substr(0, line.find("  #"));
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\r')) kept.pop_back();
  return kept;
}

}  // namespace

std::vector<std::string> ParseCaseList(const std::string& listing) {
  std::vector<std::string> cases;
  std::string suite;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    const std::string line = WithoutComment(listing.substr(start, end - start));
    start = end + 1;
    if (line.size() > 2 && line.compare(0, 2, "  ") == 0 && line[2] != ' ') {
      if (!suite.empty()) cases.push_back(suite + line.substr(2));
    } else if (!line.empty() && line[0] != ' ') {
      suite = line.back() == '.' ? line : "";
    }
  }
  return cases;
}
