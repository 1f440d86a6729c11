// The main window's layout, whose rows are in main_window_rows.h, and its creation handler.
#include "inspector/main_window.h"

#include "inspector/hotkeys.h"
#include "inspector/main_window_rows.h"
#include "skin/install.h"

namespace {

using main_window_rows::kControls;

void OnMainWindowCreated() {
  InstallSkin(16, true, 1, true);
  RegisterSamplingHotkeys();
}

}  // namespace

const WindowLayout kMainWindow{
    .title = "Vantrel助手 ",
    .borderStyle = 2,
    .controlBox = true,
    .maximizeButton = false,
    .minimizeButton = true,
    .startPosition = 1,
    .movable = true,
    .icon = "DEFAULT_ICON",
    .backColour = kSystemFaceColour,
    .escCloses = true,
    .enterMovesFocus = false,
    .shownInTaskbar = true,
    .alwaysOnTop = false,
    .visible = true,
    .left = 50, .top = 50, .width = 240, .height = 404,
    .controls = kControls,
    .onCreate = OnMainWindowCreated,
};
