#pragma once

#include "button/model/button_host.h"
#include "platform/geometry.h"

namespace button {

// The window-system operations a FacetButton's input handling needs beyond
// ButtonHost: its hover timer, the pointer, capture and the tab order. The
// host that implements ButtonHost implements this one too.
class InputHost {
public:
    virtual ~InputHost() = default;

    // Starts or stops the control's 3 ms hover timer, OverTimer; the host
    // then delivers its ticks to the input handling. A host whose window
    // system reports the pointer's leave may deliver the tick that ends the
    // hover at the leave instead of polling.
    virtual void setOverTimerEnabled(bool enabled) = 0;

    // The pointer in screen coordinates.
    virtual platform::Point pointerPosition() = 0;
    // The topmost visible window at a screen point, window shapes honoured;
    // 0 for none. The control's own window is ButtonHost::windowHandle().
    virtual Handle windowAt(platform::Point screen) = 0;

    // Sends every mouse notification to the control's window, even from
    // outside it, until the host ends the capture.
    virtual void capturePointer() = 0;

    // Moves the keyboard focus as Tab (next) or Shift+Tab does in the host
    // window's tab order.
    virtual void moveFocus(bool next) = 0;
};

} // namespace button
