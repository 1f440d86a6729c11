// Implementation of the boxes read from outside.
#include "tests/e2e/boxes.h"

#include "tests/e2e/harness.h"

namespace e2e {

using namespace main_controls;

namespace {

std::string Abbreviated(const std::string& text) {
  std::string shown(1, '"');
  if (text.size() <= 60) return shown.append(text).append(1, '"');
  return shown.append(text, 0, 40).append("...\" (").append(std::to_string(text.size())).append(" bytes)");
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Boxes& b) {
  return out << "{handle " << Abbreviated(b.handle) << ", class " << Abbreviated(b.className) << ", title "
             << Abbreviated(b.title) << ", x " << Abbreviated(b.x) << ", y " << Abbreviated(b.y)
             << ", process " << Abbreviated(b.process) << "}";
}

Boxes ReadBoxes(HWND main) {
  return {WindowText(MainControl(main, kHandleBox)), WindowText(MainControl(main, kClassBox)),
          WindowText(MainControl(main, kTitleBox)), WindowText(MainControl(main, kCursorXBox)),
          WindowText(MainControl(main, kCursorYBox)), WindowText(MainControl(main, kProcessBox))};
}

Boxes Expected(HWND window, const std::string& className, const std::string& title, POINT at,
               const std::string& process) {
  return {Decimal(window), className, title, std::to_string(at.x), std::to_string(at.y), process};
}

::testing::AssertionResult BoxesBecome(HWND main, const Boxes& expected) {
  Boxes seen;
  if (WaitUntil([&] { return (seen = ReadBoxes(main)) == expected; })) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the boxes show " << seen << "\n  instead of " << expected;
}

}  // namespace e2e
