// What the tests that look at the tool's windows from outside take of their layouts: each row's
// name, kind, font, text and how the text is placed. The rows are read by the build only, so
// that a test links none of the windows' handlers.
#pragma once

#include <array>
#include <cstddef>

#include "contact/contact_window_rows.h"
#include "inspector/main_window_rows.h"

namespace layout_looks {

struct Look {
  const char* name;
  ControlKind kind;
  const LOGFONTA* font;
  const wchar_t* text;
  COLORREF textColour;
  HorizontalAlign horizontalAlign;
  VerticalAlign verticalAlign;
  bool wordWrap;
};

template <size_t N>
consteval std::array<Look, N> LooksOf(const ControlLayout (&rows)[N]) {
  std::array<Look, N> looks{};
  for (size_t i = 0; i < N; ++i)
    looks[i] = {rows[i].name, rows[i].kind, rows[i].font, rows[i].text, rows[i].textColour,
                rows[i].horizontalAlign, rows[i].verticalAlign, rows[i].wordWrap};
  return looks;
}

inline constexpr auto kMainLooks = LooksOf(main_window_rows::kControls);
inline constexpr auto kContactLooks = LooksOf(contact_window_rows::kControls);

}  // namespace layout_looks
