// The built-in description of a window and its controls, as plain tables.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>

// Colour value that stands for the system's 3D face colour, resolved at the moment of use.
inline constexpr COLORREF kSystemFaceColour = 0xFF000000;

// Replaces the system colour marker by the face colour of this moment.
inline COLORREF ResolveColour(COLORREF colour) {
  return colour == kSystemFaceColour ? GetSysColor(COLOR_BTNFACE) : colour;
}

// The private message by which a label is handed a notification; it raises the label's
// feedback event with the message's wParam and lParam.
inline constexpr UINT kLabelFeedbackMessage = WM_APP + 0x75;

enum class ControlKind { Label, EditBox, Button, Timer };

// Settings that choose one of a few forms, each form with a fixed number.

// A window's frame.
enum class WindowBorder {
  None = 0,
  Sizable = 1,
  Fixed = 2,
  SizableToolWindow = 3,
  FixedToolWindow = 4,
  SizableClientEdge = 5,  // with a sunken client edge
  FixedClientEdge = 6,
};

// Where a window first shows.
enum class StartPosition {
  StoredPlace = 0,  // the layout's left and top
  Centred = 1,      // on the screen
  Minimized = 2,
  Maximized = 3,    // sizable windows only
};

// The edge of a label or edit box.
enum class ControlBorder {
  None = 0,
  Sunken = 1,      // WS_EX_CLIENTEDGE
  Raised = 2,      // WS_EX_DLGMODALFRAME
  ThinSunken = 3,  // WS_EX_STATICEDGE
  Framed = 4,      // sunken inside raised
  SingleLine = 5,  // WS_BORDER
  Plain = 6,       // no edge, as None
};

enum class HorizontalAlign { Left = 0, Centre = 1, Right = 2 };
enum class VerticalAlign { Top = 0, Centre = 1, Bottom = 2 };

// The entry for an alignment in a table of three in the order of its values.
template <typename Value, typename Align>
constexpr Value ByAlignment(const Value (&table)[3], Align align) {
  return table[static_cast<unsigned>(align) % 3];
}

// An edit box's settings: scroll bars (multi-line boxes only), what typing does, letter case.
enum class ScrollBars { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
enum class InputMode { Normal = 0, ReadOnly = 1, Password = 2 };
enum class LetterCase { Unchanged = 0, Lower = 1, Upper = 2 };

// Handlers the layouts bind to events. An event without a binding does nothing.
using EventHandler = void (*)();
using FeedbackHandler = void (*)(int32_t first, int32_t second);

struct ControlLayout {
  const char* name;
  ControlKind kind;
  int32_t left, top, width, height;
  bool visible = true;
  bool disabled = false;
  bool tabStop = false;
  int32_t tabIndex = 0;

  // Kind settings; each kind reads the ones that belong to it.
  const wchar_t* text = L"";                         // label and button caption, edit box content
  ControlBorder borderStyle = ControlBorder::None;   // label, edit box
  const LOGFONTA* font = nullptr;                    // none: DEFAULT_GUI_FONT
  COLORREF textColour = 0x000000;
  COLORREF backColour = kSystemFaceColour;
  HorizontalAlign horizontalAlign = HorizontalAlign::Left;
  VerticalAlign verticalAlign = VerticalAlign::Top;  // label, button
  bool wordWrap = false;                             // label
  bool hideSelection = true;                         // edit box
  int32_t maxLength = 0;                             // edit box: 0 is the platform's maximum
  bool multiLine = false;                            // edit box
  ScrollBars scrollBars = ScrollBars::None;          // edit box, multi-line
  InputMode inputMode = InputMode::Normal;           // edit box
  char passwordChar = '*';                           // edit box
  LetterCase letterCase = LetterCase::Unchanged;     // edit box
  int32_t selectionStart = 0, selectionLength = 0;   // edit box
  bool defaultButton = false;                        // button
  int32_t period = 0;                                // timer, milliseconds

  // The kind's event: click, content changed or timer. Labels raise the feedback event.
  EventHandler onEvent = nullptr;
  FeedbackHandler onFeedback = nullptr;
};

// The defaults make a fixed, centred window with a control box, shown in the taskbar, that Esc
// closes, as both windows of the program are: a layout names what differs, and its size.
struct WindowLayout {
  const wchar_t* title = L"";
  WindowBorder borderStyle = WindowBorder::Fixed;
  bool controlBox = true;
  bool maximizeButton = false, minimizeButton = false;
  StartPosition startPosition = StartPosition::Centred;
  bool movable = true;
  const char* icon = nullptr;  // icon resource; none: the executable's "DEFAULT_ICON"
  COLORREF backColour = kSystemFaceColour;
  bool escCloses = true;
  bool enterMovesFocus = false;
  bool shownInTaskbar = true;
  bool alwaysOnTop = false;
  bool visible = true;
  int32_t left = 0, top = 0, width = 0, height = 0;
  std::span<const ControlLayout> controls = {};
  EventHandler onCreate = nullptr;
};
