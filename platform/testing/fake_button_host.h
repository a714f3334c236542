#pragma once

#include "platform/button_host.h"
#include "platform/input_host.h"
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/test_font.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A ButtonHost and InputHost for tests: records every call in order ("name"
// or "name:argument"), draws on its own Surface with a TestFont (a wider one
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
    Surface& surface() { return m_surface; }
    const Surface& surface() const { return m_surface; }
    // Metrics of the test font, and the advance used while it is bold.
    void setFontMetrics(int advance, int lineHeight, int ascent, int boldAdvance);
    void setClearColor(Color color) { m_clearColor = color; }

    void setWindowHandleValue(Handle handle) { m_handle = handle; }
    void setSystemColor(int index, Color color) { m_systemColors[index] = color; }
    void removeSystemColor(int index) { m_systemColors.erase(index); }
    void setParentColors(Color background, Color text);
    Surface& parentSurface() { return m_parentSurface; }
    void setWindowRectValue(const Rect& rect) { m_windowRect = rect; }
    void setParentWindowRectValue(const Rect& rect) { m_parentWindowRect = rect; }
    void setParentClientRectValue(const Rect& rect) { m_parentClientRect = rect; }

    void setAmbientDisplayNameValue(std::string name) { m_displayName = std::move(name); }
    void setAmbientFontValue(const FontDescription& font) { m_ambientFont = font; }
    void setUserMode(bool userMode) { m_userMode = userMode; }
    void setDisplayAsDefault(bool asDefault) { m_displayAsDefault = asDefault; }
    // Sets the host font without a recorded call.
    void setFontValue(const FontDescription& font) { m_font = font; }
    void setPointerPositionValue(Point screen) { m_pointerPosition = screen; }
    // What windowAt() finds at any point.
    void setWindowUnderPointer(Handle window) { m_windowUnderPointer = window; }

    // Run by processPendingEvents(), by a height change, and by raiseEvent().
    std::function<void()> onProcessEvents;
    std::function<void()> onResize;
    std::function<void(ButtonEventId, ButtonEventArgs&)> onEvent;

    // What the button left on the host.
    const FontDescription& currentFont() const { return m_font; }
    std::int16_t currentPointer() const { return m_pointer; }
    const PictureRef& currentIcon() const { return m_icon; }
    bool enabled() const { return m_enabled; }
    const std::string& accessKeys() const { return m_accessKeys; }
    double heightTwips() const;
    const Region& windowShape() const { return m_shape; }
    int parentSurfacesHeld() const { return m_parentHeld; }
    bool overTimerEnabled() const { return m_overTimer; }

    // ButtonHost
    Handle windowHandle() override;
    DrawContext drawContext() override;
    void clear() override;
    void repaint() override;
    Rect clientRect() override;
    void setWindowShape(const Region& shape) override;
    FontDescription font() override;
    void setFont(const FontDescription& font) override;
    std::int16_t mousePointer() override;
    void setMousePointer(std::int16_t shape) override;
    PictureRef mouseIcon() override;
    void setMouseIcon(const PictureRef& icon) override;
    void setEnabled(bool enabled) override;
    void setAccessKeys(std::string_view keys) override;
    void setHeight(double twips) override;
    double scaleX(double value, ScaleUnit from, ScaleUnit to) override;
    double scaleY(double value, ScaleUnit from, ScaleUnit to) override;
    std::string ambientDisplayName() override;
    FontDescription ambientFont() override;
    bool ambientUserMode() override;
    bool ambientDisplayAsDefault() override;
    void propertyChanged(std::string_view key) override;
    void processPendingEvents() override;
    std::optional<Color> systemColor(int index) override;
    Color parentBackgroundColor() override;
    Color parentTextColor() override;
    const Surface& acquireParentSurface() override;
    void releaseParentSurface() override;
    Rect windowRect() override;
    Rect parentWindowRect() override;
    Rect parentClientRect() override;
    void raiseEvent(ButtonEventId id, ButtonEventArgs& args) override;

    // InputHost
    void setOverTimerEnabled(bool enabled) override;
    Point pointerPosition() override;
    Handle windowAt(Point screen) override;
    void capturePointer() override;
    void moveFocus(bool next) override;

    static std::string describe(const FontDescription& font);

private:
    void call(std::string_view name, std::string_view argument = {});
    static double convert(double value, ScaleUnit from, ScaleUnit to);

    std::vector<std::string> m_calls;
    std::set<std::string, std::less<>> m_failing;

    Surface m_surface;
    int m_width = 0;
    int m_height = 0;
    TestFont m_testFont;
    TestFont m_boldTestFont;
    Color m_clearColor = 0;

    Handle m_handle = 0x2A;
    std::map<int, Color> m_systemColors;
    Color m_parentBackground = 0;
    Color m_parentText = 0;
    Surface m_parentSurface;
    int m_parentHeld = 0;
    Rect m_windowRect;
    Rect m_parentWindowRect;
    Rect m_parentClientRect;

    std::string m_displayName;
    FontDescription m_ambientFont;
    bool m_userMode = true;
    bool m_displayAsDefault = false;

    FontDescription m_font;
    std::int16_t m_pointer = 0;
    PictureRef m_icon;
    bool m_enabled = true;
    std::string m_accessKeys;
    Region m_shape;

    bool m_overTimer = false;
    Point m_pointerPosition;
    Handle m_windowUnderPointer = 0;
};

} // namespace platform
