// The contact window's layout and the click handler that opens it.
#include "contact/contact_window.h"

#include "app/frame.h"
#include "contact/contact_window_rows.h"

const WindowLayout kContactWindow{
    .left = 50, .top = 50, .width = 230, .height = 81,
    .controls = contact_window_rows::kControls,
};

void OnContactButtonClick() { LoadWindow(kContactWindow, nullptr, true); }
