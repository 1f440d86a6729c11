// GoogleTest's XML reports: one case's, read to judge it, and one program's, written from the
// reports of its cases.
#pragma once

#include <string>
#include <vector>

#include "tests/bundle/child_run.h"

enum class Outcome { kPassed, kFailed, kSkipped };

struct CaseResult {
  std::string name;    // Suite.Case
  Outcome outcome = Outcome::kFailed;
  std::string why;     // why it skipped or failed, in one line
  std::string suites;  // the <testsuite> elements that report it
  double seconds = 0;
};

// Judges a case as CTest would from its run (passed when it ends with 0, skipped when GoogleTest
// skipped it as well, failed otherwise), with `xml`, the report it wrote, for the reason and the
// report. A case whose report is missing or disagrees (it crashed, ran out of time or ended with
// another code) gets a report of its own that says so.
CaseResult JudgeCase(const std::string& name, const ChildRun& run, const std::string& xml);

// A case that failed without a report of its own (a program that could not list its cases, say),
// given one that says why.
CaseResult FailedCase(const std::string& name, const std::string& why, double seconds);

// One XML document of the program's cases, as GoogleTest writes one for a whole program.
std::string ProgramReport(const std::string& program, const std::vector<CaseResult>& cases);
