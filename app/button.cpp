// The button kind: a push button whose BN_CLICKED raises the click event.
#include "app/events.h"
#include "app/handles.h"
#include "app/loaded_window.h"

namespace {

class Button final : public Control {
 public:
  using Control::Control;

  bool Create() override {
    static constexpr DWORD kHorizontal[] = {BS_LEFT, BS_CENTER, BS_RIGHT};
    static constexpr DWORD kVertical[] = {BS_TOP, BS_VCENTER, BS_BOTTOM};
    DWORD style = BS_MULTILINE | (layout_.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                  ByAlignment(kHorizontal, layout_.horizontalAlign) |
                  ByAlignment(kVertical, layout_.verticalAlign);
    if (!CreateSubclassed("BUTTON", style, 0, true)) return false;
    font_.reset(CreateTextFont());
    SendMessageW(hwnd_, WM_SETFONT,
                 reinterpret_cast<WPARAM>(font_.get() ? font_.get() : GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return true;
  }

  Text ReadText() const override { return WideToAnsi(UnicodeText()); }

  void WriteText(const Text& text) override { SetWindowTextW(hwnd_, AnsiToWide(text).c_str()); }

  bool HandlesNotification(WORD code) const override { return code == BN_CLICKED; }

 protected:
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == hwnd_) {
      if (HIWORD(wParam) == BN_CLICKED) Deliver(layout_.onEvent);
      return 0;
    }
    return Control::Handle(message, wParam, lParam);
  }

 private:
  OwnedFont font_;
};

}  // namespace

std::unique_ptr<Control> MakeButton(const ControlLayout& layout, LoadedWindow& window) {
  return std::make_unique<Button>(layout, window);
}
