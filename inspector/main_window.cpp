// The main window's layout, whose rows are in main_window_rows.h, and its creation handler.
#include "inspector/main_window.h"

#include "inspector/hotkeys.h"
#include "inspector/main_window_rows.h"
#include "skin/install.h"

namespace {

using main_window_rows::kControls;

// The skin the program wears: skin 16, taken by its number (not the default 5), and the aero
// call, asked for with 1 and made because it is asked for.
constexpr int32_t kSkinNumber = 16;
constexpr bool kSkinNumberGiven = true;
constexpr int32_t kAeroRequest = 1;
constexpr bool kAeroOnlyIfRequested = true;

void OnMainWindowCreated() {
  InstallSkin(kSkinNumber, kSkinNumberGiven, kAeroRequest, kAeroOnlyIfRequested);
  RegisterSamplingHotkeys();
}

}  // namespace

const WindowLayout kMainWindow{
    .title = L"Vantrel助手 ",
    .minimizeButton = true,
    .icon = "DEFAULT_ICON",
    .left = 50, .top = 50, .width = 240, .height = 404,
    .controls = kControls,
    .onCreate = OnMainWindowCreated,
};
