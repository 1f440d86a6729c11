// The contact window's one control, as constant data: the program builds the window from it, and
// the tests, which look at the window from another process, measure its text with it.
#pragma once

#include "app/layout.h"

namespace contact_window_rows {

inline constexpr LOGFONTA kFont{-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, ""};

// Placeholder details that reach nobody: no QQ number starts with 0, and example.com takes no mail.
inline constexpr wchar_t kText[] = L"QQ： 0000000000\r\n\r\n邮箱：author@example.com";

inline constexpr ControlLayout kControls[] = {
    {.name = "标签1", .kind = ControlKind::Label, .left = 0, .top = 0, .width = 224, .height = 56,
     .text = kText, .font = &kFont, .textColour = 0x0080FF, .verticalAlign = VerticalAlign::Centre,
     .wordWrap = true},
};

}  // namespace contact_window_rows
