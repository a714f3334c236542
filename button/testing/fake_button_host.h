#pragma once

#include "button/input/input_host.h"
#include "button/model/button_host.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/testing/test_font.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace button {

// A ButtonHost and InputHost for tests: records every call in order ("name"
// or "name:argument"), draws on its own platform::Surface with a platform::TestFont (a wider one
// while the font is bold), and lets a test set everything the button reads
// and make any call throw HostError.
class FakeButtonHost : public ButtonHost, public InputHost {
public:
    // 96 pixels per inch; the system colours of a classic grey desktop.
    FakeButtonHost();

    // The log of calls.
    const std::vector<std::string>& calls() const { return m_calls; }
    // Only the entries whose name (the part before ':') is one of `names`.
    std::vector<std::string> calls(std::initializer_list<std::string_view> names) const;
    void clearCalls() { m_calls.clear(); }
    // For fakes layered on this one (a recording painter, say).
    void record(std::string entry) { m_calls.push_back(std::move(entry)); }

    // Every later call of `name` is recorded and then throws HostError.
    void failOn(std::string name) { m_failing.insert(std::move(name)); }
    void clearFailures() { m_failing.clear(); }

    // The control's size in pixels; resizes the surface (contents cleared).
    void setClientSize(int width, int height);
    // Device pixels to the pixel of the surface, as a screen of that ratio
    // gives; resizes the surface (contents cleared).
    void setDeviceScale(int scale);
    platform::Surface& surface() { return m_surface; }
    const platform::Surface& surface() const { return m_surface; }
    // Metrics of the test font, and the advance used while it is bold.
    void setFontMetrics(int advance, int lineHeight, int ascent, int boldAdvance);
    void setClearColor(platform::Color color) { m_clearColor = color; }

    void setWindowHandleValue(Handle handle) { m_handle = handle; }
    void setSystemColor(SystemColor index, platform::Color color) { m_systemColors[index] = color; }
    void removeSystemColor(SystemColor index) { m_systemColors.erase(index); }
    void setParentColors(platform::Color background, platform::Color text);
    platform::Surface& parentSurface() { return m_parentSurface; }
    void setWindowRectValue(const platform::Rect& rect) { m_windowRect = rect; }
    void setParentWindowRectValue(const platform::Rect& rect) { m_parentWindowRect = rect; }
    void setParentClientRectValue(const platform::Rect& rect) { m_parentClientRect = rect; }

    void setAmbientDisplayNameValue(std::string name) { m_displayName = std::move(name); }
    void setAmbientFontValue(const platform::FontDescription& font) { m_ambientFont = font; }
    void setUserMode(bool userMode) { m_userMode = userMode; }
    void setDisplayAsDefault(bool asDefault) { m_displayAsDefault = asDefault; }
    // Sets the host font without a recorded call.
    void setFontValue(const platform::FontDescription& font) { m_font = font; }
    void setPointerPositionValue(platform::Point screen) { m_pointerPosition = screen; }
    // What windowAt() finds at any point.
    void setWindowUnderPointer(Handle window) { m_windowUnderPointer = window; }

    // Run by processPendingEvents(), by a height change, and by raiseEvent().
    std::function<void()> onProcessEvents;
    std::function<void()> onResize;
    std::function<void(ButtonEventId, ButtonEventArgs&)> onEvent;

    // What the button left on the host.
    const platform::FontDescription& currentFont() const { return m_font; }
    std::int16_t currentPointer() const { return m_pointer; }
    const platform::PictureRef& currentIcon() const { return m_icon; }
    bool enabled() const { return m_enabled; }
    const std::string& accessKeys() const { return m_accessKeys; }
    double heightTwips() const;
    const platform::Region& windowShape() const { return m_shape; }
    int parentSurfacesHeld() const { return m_parentHeld; }
    bool overTimerEnabled() const { return m_overTimer; }

    // ButtonHost
    Handle windowHandle() override;
    DrawContext drawContext() override;
    DrawContext boldDrawContext() override;
    void clear() override;
    void repaint() override;
    platform::Rect clientRect() override;
    void setWindowShape(const platform::Region& shape) override;
    platform::FontDescription font() override;
    void setFont(const platform::FontDescription& font) override;
    std::int16_t mousePointer() override;
    void setMousePointer(std::int16_t shape) override;
    platform::PictureRef mouseIcon() override;
    void setMouseIcon(const platform::PictureRef& icon) override;
    void setEnabled(bool enabled) override;
    void setAccessKeys(std::string_view keys) override;
    void setHeight(double twips) override;
    double scaleX(double value, ScaleUnit from, ScaleUnit to) override;
    double scaleY(double value, ScaleUnit from, ScaleUnit to) override;
    std::string ambientDisplayName() override;
    platform::FontDescription ambientFont() override;
    bool ambientUserMode() override;
    bool ambientDisplayAsDefault() override;
    void propertyChanged(std::string_view key) override;
    void processPendingEvents() override;
    std::optional<platform::Color> systemColor(SystemColor index) override;
    platform::Color parentBackgroundColor() override;
    platform::Color parentTextColor() override;
    const platform::Surface& acquireParentSurface() override;
    void releaseParentSurface() override;
    platform::Rect windowRect() override;
    platform::Rect parentWindowRect() override;
    platform::Rect parentClientRect() override;
    void raiseEvent(ButtonEventId id, ButtonEventArgs& args) override;

    // InputHost
    void setOverTimerEnabled(bool enabled) override;
    platform::Point pointerPosition() override;
    Handle windowAt(platform::Point screen) override;
    void capturePointer() override;
    void moveFocus(bool next) override;

    static std::string describe(const platform::FontDescription& font);
    // "Click", "MouseDown", ...: the event's name as the log records it.
    static const char* eventName(ButtonEventId id);

private:
    void call(std::string_view name, std::string_view argument = {});

    std::vector<std::string> m_calls;
    std::set<std::string, std::less<>> m_failing;

    platform::Surface m_surface;
    int m_width = 0;
    int m_height = 0;
    platform::TestFont m_testFont;
    platform::TestFont m_boldTestFont;
    platform::Color m_clearColor = 0;

    Handle m_handle = 0x2A;
    std::map<SystemColor, platform::Color> m_systemColors;
    platform::Color m_parentBackground = 0;
    platform::Color m_parentText = 0;
    platform::Surface m_parentSurface;
    int m_parentHeld = 0;
    platform::Rect m_windowRect;
    platform::Rect m_parentWindowRect;
    platform::Rect m_parentClientRect;

    std::string m_displayName;
    platform::FontDescription m_ambientFont;
    bool m_userMode = true;
    bool m_displayAsDefault = false;

    platform::FontDescription m_font;
    std::int16_t m_pointer = 0;
    platform::PictureRef m_icon;
    bool m_enabled = true;
    std::string m_accessKeys;
    platform::Region m_shape;

    bool m_overTimer = false;
    platform::Point m_pointerPosition;
    Handle m_windowUnderPointer = 0;
};

} // namespace button
