#pragma once

#include "button/input/button_input.h"
#include "button/model/button_painter.h"
#include "button/model/facet_button.h"
#include "button/testing/fake_button_host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace button {

// Records each drawing in the host's log as "paint:up", "paint:down",
// "paint:up+over" or "paint:down+over" (the hover flag at drawing time).
class RecordingPainter : public ButtonPainter {
public:
    explicit RecordingPainter(button::FakeButtonHost& host) : m_host(host) {}

    void paint(FacetButton& button, std::uint8_t state) override
    {
        std::string entry = state == StateDown ? "paint:down" : "paint:up";
        if (button.state().IsOver != kFalse) {
            entry += "+over";
        }
        m_host.record(entry);
    }

private:
    button::FakeButtonHost& m_host;
};

inline std::string eventText(button::ButtonEventId id, const button::ButtonEventArgs& a)
{
    using button::ButtonEventId;
    const char* name = button::FakeButtonHost::eventName(id);
    char buffer[96];
    switch (id) {
    case ButtonEventId::MouseDown:
    case ButtonEventId::MouseMove:
    case ButtonEventId::MouseUp:
        std::snprintf(buffer, sizeof buffer, "%s %d %d %g %g", name, a.button, a.shift,
                      static_cast<double>(a.x), static_cast<double>(a.y));
        return buffer;
    case ButtonEventId::KeyDown:
    case ButtonEventId::KeyUp:
        std::snprintf(buffer, sizeof buffer, "%s %d %d", name, a.keyCode, a.shift);
        return buffer;
    case ButtonEventId::KeyPress:
        std::snprintf(buffer, sizeof buffer, "%s %d", name, a.keyAscii);
        return buffer;
    default:
        return name;
    }
}

// A shown 80 x 24 button on the fake host; the pointer starts away from it.
// log() is what a container and the screen see: events with their
// arguments, drawings, timer switches, captures, focus moves, host refreshes.
class InputTest : public ::testing::Test {
public:
    static constexpr button::Handle kOwnWindow = 0x2A;
    static constexpr button::Handle kOtherWindow = 0x77;

protected:
    InputTest()
    {
        button.setPainter(&painter);
        host.setWindowHandleValue(kOwnWindow);
        host.setClientSize(80, 24);
        button.InitProperties();
        button.Resize();
        button.Show();
        pointerAway();
        host.onEvent = [this](button::ButtonEventId id, button::ButtonEventArgs& args) {
            host.record("event:" + eventText(id, args));
            if (onEvent) {
                onEvent(id, args);
            }
        };
        host.clearCalls();
    }

    void pointerOver() { host.setWindowUnderPointer(kOwnWindow); }
    void pointerAway() { host.setWindowUnderPointer(kOtherWindow); }

    // The pointer arrives over the button and is left hovering.
    void hover()
    {
        pointerOver();
        input.Move(0, 0, 5, 5);
    }

    std::vector<std::string> log() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : host.calls({"event", "paint", "setOverTimerEnabled",
                                                    "capturePointer", "moveFocus", "repaint"})) {
            out.push_back(entry.substr(0, 6) == "event:" ? entry.substr(6) : entry);
        }
        return out;
    }

    // Runs `steps`, then returns the log they produced.
    std::vector<std::string> logOf(const std::function<void()>& steps)
    {
        host.clearCalls();
        steps();
        return log();
    }

    ButtonState& state() { return button.state(); }

    button::FakeButtonHost host;
    RecordingPainter painter{host};
    FacetButton button{host};
    ButtonInput input{button, host};
    // The container's handler of every event.
    std::function<void(button::ButtonEventId, button::ButtonEventArgs&)> onEvent;
};

using Log = std::vector<std::string>;

} // namespace button
