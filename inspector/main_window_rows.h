// The main window's controls, row by row in list order (the first row lies on top), as constant
// data: the program builds the window from these rows, and the tests and the benchmark, which
// look at the window from another process, find a control's list position here by its name.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "contact/contact_window.h"
#include "inspector/hotkeys.h"
#include "inspector/inspection.h"
#include "inspector/key_code.h"
#include "inspector/main_window.h"

namespace main_window_rows {

using namespace main_controls;

constexpr LOGFONTA Font(LONG height) {
  return {height, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, ""};
}
inline constexpr LOGFONTA kFontA = Font(-19);
inline constexpr LOGFONTA kFontB = Font(-14);
inline constexpr LOGFONTA kFontC = Font(-12);

// Every label of the window: no border, face-colour background, left, vertically centred.
constexpr ControlLayout Label(const char* name, int32_t left, int32_t top, int32_t width,
                              int32_t height, const wchar_t* caption, const LOGFONTA* font,
                              COLORREF colour, FeedbackHandler onFeedback = nullptr) {
  return {.name = name, .kind = ControlKind::Label, .left = left, .top = top, .width = width,
          .height = height, .text = caption, .font = font, .textColour = colour,
          .verticalAlign = VerticalAlign::Centre, .onFeedback = onFeedback};
}

// Every edit box of the window: sunken, white, one typed character, single line, tab stop.
constexpr ControlLayout EditBox(const char* name, int32_t left, int32_t top, int32_t width,
                                int32_t height, const LOGFONTA* font, COLORREF colour,
                                EventHandler onChange = nullptr) {
  return {.name = name, .kind = ControlKind::EditBox, .left = left, .top = top, .width = width,
          .height = height, .tabStop = true, .borderStyle = ControlBorder::Sunken, .font = font,
          .textColour = colour, .backColour = 0xFFFFFF, .maxLength = 1, .onEvent = onChange};
}

inline constexpr ControlLayout kControls[] = {
    {.name = kContactButton, .kind = ControlKind::Button, .left = 0, .top = 0, .width = 72,
     .height = 16, .tabStop = true, .text = L"联系作者", .horizontalAlign = HorizontalAlign::Centre,
     .verticalAlign = VerticalAlign::Centre, .onEvent = OnContactButtonClick},
    Label(kProcessCaption, 159, 216, 72, 24, L"进程名", &kFontA, 0x0060C0),
    EditBox(kProcessBox, 0, 217, 143, 24, &kFontB, 0x000000),
    Label(kHotkeyHint, 16, 13, 208, 35, L"F1 开始获取窗口数据      F2 停止", &kFontC, 0x0000FF),
    Label(kKeyCodeCaption, 16, 343, 104, 24, L"键代码查看：", &kFontA, 0x0080FF),
    EditBox(kCursorYBox, 139, 294, 63, 24, &kFontA, 0xFF0090),
    Label(kYCaption, 125, 295, 16, 24, L"Y", nullptr, 0x000000),
    Label(kXCaption, 17, 294, 16, 24, L"X", nullptr, 0x000000),
    {.name = kSamplingTimer, .kind = ControlKind::Timer, .left = 0, .top = 362, .width = 24,
     .height = 16, .period = 0, .onEvent = InspectionTick},
    Label(kPositionCaption, 71, 262, 80, 24, L"鼠标位置", &kFontA, 0xFF0090),
    Label(kTitleCaption, 160, 167, 72, 24, L"标题", &kFontA, 0x0060C0),
    Label(kClassCaption, 161, 113, 72, 29, L"类名", &kFontA, 0x0060C0),
    Label(kHotkeyLabel, 160, 60, 72, 28, L"句柄", &kFontA, 0x0060C0, OnHotkeyFeedback),
    EditBox(kCursorXBox, 28, 294, 63, 24, &kFontA, 0xFF0090),
    EditBox(kTitleBox, 1, 166, 143, 24, &kFontB, 0x000000),
    EditBox(kClassBox, 1, 115, 143, 24, &kFontB, 0x000000),
    EditBox(kHandleBox, 1, 64, 143, 24, &kFontB, 0x000000),
    Label(kKeyCodeLabel, 172, 339, 72, 32, L"请按键", &kFontA, 0x000000),
    EditBox(kKeyCodeBox, 120, 343, 48, 24, &kFontA, 0x0080FF, ShowKeyCode),
};

}  // namespace main_window_rows

// Not constexpr: a position asked for a name without a row stops the build here.
void TheMainWindowHasNoControlOfThatName();

// The list position (0 on top) of the main window's control of that name. Evaluated by the
// build only, so that a program using it links none of the rows' handlers and cannot outlive a
// change of the rows.
consteval size_t MainControlPosition(std::string_view name) {
  for (size_t i = 0; i < std::size(main_window_rows::kControls); ++i)
    if (name == main_window_rows::kControls[i].name) return i;
  TheMainWindowHasNoControlOfThatName();
  return 0;
}
