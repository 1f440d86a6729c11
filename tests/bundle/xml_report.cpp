// Judging a case from its run and GoogleTest's report, and the report of a program.
#include "tests/bundle/xml_report.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// An attribute value with GoogleTest's escapes undone (the five named entities and numeric ones).
std::string Decoded(const std::string& value) {
  static const struct {
    const char* entity;
    char c;
  } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string text;
  for (size_t i = 0; i < value.size();) {
    bool replaced = false;
    if (value[i] == '&') {
      for (const auto& named : kNamed)
        if (value.compare(i, std::char_traits<char>::length(named.entity), named.entity) == 0) {
          text += named.c;
          i += std::char_traits<char>::length(named.entity);
          replaced = true;
          break;
        }
      const size_t end = value.find(';', i);
      if (!replaced && value.compare(i, 2, "&#") == 0 && end != std::string::npos) {
        const bool hex = value.compare(i, 3, "&#x") == 0;
        text += static_cast<char>(std::strtol(value.c_str() + i + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
        i = end + 1;
        replaced = true;
      }
    }
    if (!replaced) text += value[i++];
  }
  return text;
}

std::string Escaped(const std::string& text) {
  std::string value;
  for (char c : text) {
    switch (c) {
      case '<': value += "&lt;"; break;
      case '>': value += "&gt;"; break;
      case '&': value += "&amp;"; break;
      case '"': value += "&quot;"; break;
      case '\n': value += "&#x0A;"; break;
      default: value += c;
    }
  }
  return value;
}

// The decoded value of attribute `name` of the first `element` (such as "<skipped ") in `xml`;
// empty when there is none.
std::string FirstAttribute(const std::string& xml, const char* element, const char* name) {
  const size_t open = xml.find(element);
  if (open == std::string::npos) return "";
  const size_t close = xml.find('>', open);
  const std::string key = std::string(" ") + name + "=\"";
  const size_t at = xml.find(key, open);
  if (at == std::string::npos || at > close) return "";
  const size_t from = at + key.size();
  return Decoded(xml.substr(from, xml.find('"', from) - from));
}

// GoogleTest's message of a failure or skip, "file:line" and the text on the lines below, as one
// line: the text, and the place in brackets.
std::string OneLine(const std::string& message) {
  const size_t newline = message.find('\n');
  std::string text = newline == std::string::npos ? "" : message.substr(newline + 1);
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  const std::string place = message.substr(0, newline);
  return text.empty() ? place : text + " (" + place + ")";
}

// A report of one case that failed without a report of its own that says so.
std::string FailureReport(const std::string& name, const std::string& why, double seconds) {
  const size_t dot = name.find('.');
  const std::string suite = Escaped(name.substr(0, dot)), test = Escaped(name.substr(dot + 1));
  return "  <testsuite name=\"" + suite + "\" tests=\"1\" failures=\"1\" disabled=\"0\" skipped=\"0\" errors=\"0\" time=\"" +
         Seconds(seconds) + "\">\n    <testcase name=\"" + test + "\" status=\"run\" result=\"completed\" time=\"" +
         Seconds(seconds) + "\" classname=\"" + suite + "\">\n      <failure message=\"" + Escaped(why) +
         "\" type=\"\"></failure>\n    </testcase>\n  </testsuite>\n";
}

// The <testsuite> elements of a report, each on lines of its own as GoogleTest writes them, with
// line ends of one byte (it writes the file in text mode: CR LF).
std::string SuitesOf(const std::string& xml) {
  const size_t first = xml.find("  <testsuite ");
  const size_t last = xml.rfind("</testsuite>");
  if (first == std::string::npos || last == std::string::npos || last < first) return "";
  std::string suites;
  for (char c : xml.substr(first, last + 12 - first))
    if (c != '\r') suites += c;
  return suites + "\n";
}

}  // namespace

CaseResult JudgeCase(const std::string& name, const ChildRun& run, const std::string& xml) {
  CaseResult result;
  result.name = name;
  result.seconds = run.seconds;
  const bool reported = xml.find("<testcase ") != std::string::npos;
  const bool failed = xml.find("<failure ") != std::string::npos;
  if (!run.started) {
    result.why = "the program could not be started";
  } else if (run.timedOut) {
    result.why = "it had not ended after " + std::to_string(static_cast<long>(run.seconds)) + " s and was ended";
  } else if (run.exitCode == 0 && reported && !failed) {
    const bool skipped = FirstAttribute(xml, "<testcase ", "result") == "skipped";
    result.outcome = skipped ? Outcome::kSkipped : Outcome::kPassed;
    if (skipped) result.why = OneLine(FirstAttribute(xml, "<skipped ", "message"));
    result.suites = SuitesOf(xml);
    return result;
  } else if (failed) {
    result.why = OneLine(FirstAttribute(xml, "<failure ", "message"));
    result.suites = SuitesOf(xml);
    return result;
  } else {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(run.exitCode));
    result.why = reported ? std::string("it ended with exit code ") + code
                          : std::string("it ended with exit code ") + code + " and wrote no report of the case";
  }
  return FailedCase(name, result.why, run.seconds);
}

CaseResult FailedCase(const std::string& name, const std::string& why, double seconds) {
  CaseResult result;
  result.name = name;
  result.why = why;
  result.seconds = seconds;
  result.suites = FailureReport(name, why, seconds);
  return result;
}

std::string ProgramReport(const std::string& program, const std::vector<CaseResult>& cases) {
  size_t failures = 0, skipped = 0;
  double seconds = 0;
  std::string suites;
  for (const CaseResult& c : cases) {
    failures += c.outcome == Outcome::kFailed;
    skipped += c.outcome == Outcome::kSkipped;
    seconds += c.seconds;
    suites += c.suites;
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" + std::to_string(cases.size()) +
         "\" failures=\"" + std::to_string(failures) + "\" disabled=\"0\" skipped=\"" + std::to_string(skipped) +
         "\" errors=\"0\" time=\"" + Seconds(seconds) + "\" name=\"" + Escaped(program) + "\">\n" + suites +
         "</testsuites>\n";
}
