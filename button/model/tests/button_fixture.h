#pragma once

#include "button/model/button_painter.h"
#include "button/model/facet_button.h"
#include "button/testing/fake_button_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace button {

// Records each drawing in the host's call log, so drawings and host calls
// can be checked in one sequence.
class RecordingPainter : public ButtonPainter {
public:
    explicit RecordingPainter(button::FakeButtonHost& host) : m_host(host) {}

    void paint(FacetButton& button, std::uint8_t state) override
    {
        m_host.record("paint:" + std::to_string(state));
        states.push_back(state);
        captions.push_back(button.state().Caption);
    }

    std::vector<std::uint8_t> states;
    std::vector<std::string> captions;

private:
    button::FakeButtonHost& m_host;
};

// A button on a fake host, initialised as a new instance.
class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() { button.setPainter(&painter); }

    // Sized, initialised and shown, with the log and the drawings cleared.
    void showAt(int width, int height)
    {
        host.setClientSize(width, height);
        button.InitProperties();
        button.Resize();
        button.Show();
        forget();
    }

    void forget()
    {
        host.clearCalls();
        painter.states.clear();
        painter.captions.clear();
    }

    // The host log reduced to the steps a property write is made of: each
    // recomputation appears once per run of the host calls it makes (the
    // picture size by its scaleX, the capture by its parent calls).
    std::vector<std::string> steps() const
    {
        std::vector<std::string> out;
        for (const std::string& entry : host.calls()) {
            const std::string name = entry.substr(0, entry.find(':'));
            const std::string arg =
                entry.find(':') == std::string::npos ? "" : entry.substr(entry.find(':') + 1);
            std::string step;
            if (name == "systemColor" || name == "parentBackgroundColor" ||
                name == "parentTextColor") {
                step = "derive";
            } else if (name == "drawContext") {
                step = "layout";
            } else if (name == "scaleX") {
                step = "pictureSize";
            } else if (name == "setAccessKeys") {
                step = "accessKey";
            } else if (name == "clientRect") {
                step = "resize";
            } else if (name == "setWindowShape") {
                step = "shape";
            } else if (name == "ambientUserMode") {
                step = "userMode";
            } else if (name == "acquireParentSurface" || name == "setHeight" ||
                       name == "processPendingEvents" || name == "windowRect" ||
                       name == "parentWindowRect" || name == "parentClientRect" ||
                       name == "releaseParentSurface") {
                step = "capture";
            } else if (name == "propertyChanged") {
                step = "notify:" + arg;
            } else if (name == "paint" || name == "setEnabled" || name == "setMousePointer" ||
                       name == "setMouseIcon" || name == "setFont") {
                step = entry;
            }
            if (!step.empty() && (out.empty() || out.back() != step)) {
                out.push_back(step);
            }
        }
        return out;
    }

    button::FakeButtonHost host;
    RecordingPainter painter{host};
    FacetButton button{host};
};

} // namespace button
