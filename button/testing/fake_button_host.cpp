/*
 * Stands in for the window around a button, answering its calls from plain members that a test
 * sets beforehand and reads afterwards. Each host method first goes through call(), which logs it
 * and may throw, and only then reads or changes state, so a call made to fail leaves its log entry
 * but no other effect. The test's own setters and getters bypass the log. Hooks run last, when the
 * log and the members are already up to date.
 */
#include "button/testing/fake_button_host.h"

#include <cmath>
#include <sstream>

namespace button {
namespace {

// An entry without an argument has no colon; find() then gives npos and substr() returns the whole
// entry.
std::string_view nameOf(std::string_view entry)
{
    return entry.substr(0, entry.find(':'));
}

std::string rectText(const platform::Rect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

} // namespace

// The members are set directly, so a new host starts with an empty log. System colours not listed
// here are reported as absent until a test sets them.
FakeButtonHost::FakeButtonHost() : m_testFont(6, 13, 10), m_boldTestFont(7, 13, 10)
{
    m_systemColors = {
        {SystemColor::Highlight, 0x6A240A},       {SystemColor::ButtonFace, 0xC8D0D4},
        {SystemColor::ButtonShadow, 0x808080},    {SystemColor::ButtonText, 0x000000},
        {SystemColor::ButtonHighlight, 0xFFFFFF}, {SystemColor::DarkShadow3D, 0x404040},
        {SystemColor::Light3D, 0xC8D0D4},
    };
    // The host font starts as a copy of the ambient font; changing the ambient font later does not
    // alter it.
    m_ambientFont.face = "MS Sans Serif";
    m_ambientFont.sizePoints = 8.25;
    m_font = m_ambientFont;
    m_displayName = "FacetButton1";
}

std::vector<std::string> FakeButtonHost::calls(std::initializer_list<std::string_view> names) const
{
    std::vector<std::string> picked;
    for (const std::string& entry : m_calls) {
        for (std::string_view name : names) {
            if (nameOf(entry) == name) {
                picked.push_back(entry);
                // Stops at the first match, so a name listed twice in `names` does not pick the
                // entry twice.
                break;
            }
        }
    }
    return picked;
}

void FakeButtonHost::call(std::string_view name, std::string_view argument)
{
    std::string entry(name);
    // An empty argument leaves no colon: setAccessKeys with no keys is logged as plain
    // "setAccessKeys".
    if (!argument.empty()) {
        entry += ':';
        entry += argument;
    }
    // Logged before the failure check, so a test can see the call that threw. Failures go by name
    // alone, whatever the argument.
    m_calls.push_back(entry);
    if (m_failing.count(name) != 0) {
        throw HostError("host call failed: " + entry);
    }
}

// Unlike setHeight(), this neither logs nor runs onResize; a test that needs the button to react
// must tell it.
void FakeButtonHost::setClientSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_surface.resize(width, height);
}

void FakeButtonHost::setDeviceScale(int scale)
{
    // Takes the size from the last setClientSize() or setHeight(), so on a new host the surface
    // stays 0 x 0 until a size is set.
    m_surface.resize(m_width, m_height, 0, scale);
}

void FakeButtonHost::setFontMetrics(int advance, int lineHeight, int ascent, int boldAdvance)
{
    m_testFont = platform::TestFont(advance, lineHeight, ascent);
    m_boldTestFont = platform::TestFont(boldAdvance, lineHeight, ascent);
}

void FakeButtonHost::setParentColors(platform::Color background, platform::Color text)
{
    m_parentBackground = background;
    m_parentText = text;
}

// Works from the whole pixel height, so it can differ from the value given to setHeight(): at 96
// pixels per inch, 610 twips round to 41 pixels and read back as 615.
double FakeButtonHost::heightTwips() const
{
    return platform::convertUnits(m_height, ScaleUnit::Pixels, ScaleUnit::Twips);
}

const char* FakeButtonHost::eventName(ButtonEventId id)
{
    switch (id) {
    case ButtonEventId::Click:
        return "Click";
    case ButtonEventId::MouseDown:
        return "MouseDown";
    case ButtonEventId::MouseMove:
        return "MouseMove";
    case ButtonEventId::MouseUp:
        return "MouseUp";
    case ButtonEventId::KeyPress:
        return "KeyPress";
    case ButtonEventId::KeyDown:
        return "KeyDown";
    case ButtonEventId::KeyUp:
        return "KeyUp";
    case ButtonEventId::MouseOver:
        return "MouseOver";
    case ButtonEventId::MouseOut:
        return "MouseOut";
    }
    // Reached only by a value outside the cases above; with no default label, a compiler can warn
    // when a new event is not listed.
    return "?";
}

// Gives the log text of a font, such as "MS Sans Serif 8.25 bold". Styles come in a fixed order,
// so tests can compare whole strings.
std::string FakeButtonHost::describe(const platform::FontDescription& font)
{
    std::ostringstream text;
    text << font.face << ' ' << font.sizePoints;
    if (font.bold) {
        text << " bold";
    }
    if (font.italic) {
        text << " italic";
    }
    if (font.underline) {
        text << " underline";
    }
    if (font.strikethrough) {
        text << " strikethrough";
    }
    return text.str();
}

Handle FakeButtonHost::windowHandle()
{
    call("windowHandle");
    return m_handle;
}

DrawContext FakeButtonHost::drawContext()
{
    call("drawContext");
    // The choice follows the host font at the moment of the call, so a setFont() that changes
    // boldness shows in the next context asked for. boldDrawContext() ignores the host font.
    return {m_surface, m_font.bold ? m_boldTestFont : m_testFont};
}

DrawContext FakeButtonHost::boldDrawContext()
{
    call("boldDrawContext");
    return {m_surface, m_boldTestFont};
}

void FakeButtonHost::clear()
{
    call("clear");
    m_surface.clear(m_clearColor);
}

void FakeButtonHost::repaint()
{
    call("repaint");
}

platform::Rect FakeButtonHost::clientRect()
{
    call("clientRect");
    return {0, 0, m_width, m_height};
}

void FakeButtonHost::setWindowShape(const platform::Region& shape)
{
    // The log holds just the bounding box, as in "setWindowShape:0,0,193,41"; the full region is
    // kept for windowShape().
    call("setWindowShape", rectText(shape.boundingRect()));
    m_shape = shape;
}

platform::FontDescription FakeButtonHost::font()
{
    call("font");
    return m_font;
}

void FakeButtonHost::setFont(const platform::FontDescription& font)
{
    call("setFont", describe(font));
    m_font = font;
}

std::int16_t FakeButtonHost::mousePointer()
{
    call("mousePointer");
    return m_pointer;
}

void FakeButtonHost::setMousePointer(std::int16_t shape)
{
    call("setMousePointer", std::to_string(shape));
    m_pointer = shape;
}

platform::PictureRef FakeButtonHost::mouseIcon()
{
    call("mouseIcon");
    return m_icon;
}

void FakeButtonHost::setMouseIcon(const platform::PictureRef& icon)
{
    // A picture with no source text is logged as "picture" and a null one as "none", so the two
    // stay distinct.
    call("setMouseIcon", icon ? (icon->source.empty() ? "picture" : icon->source) : "none");
    m_icon = icon;
}

void FakeButtonHost::setEnabled(bool enabled)
{
    call("setEnabled", enabled ? "true" : "false");
    m_enabled = enabled;
}

void FakeButtonHost::setAccessKeys(std::string_view keys)
{
    call("setAccessKeys", keys);
    m_accessKeys = keys;
}

void FakeButtonHost::setHeight(double twips)
{
    // A stream prints 615 as "615", where std::to_string would log "615.000000".
    std::ostringstream text;
    text << twips;
    call("setHeight", text.str());
    m_height = static_cast<int>(
        std::lround(platform::convertUnits(twips, ScaleUnit::Twips, ScaleUnit::Pixels)));
    // Runs after the height is stored, so the hook reads the new size, and runs even if rounding
    // left the height as it was. A hook that calls setHeight() again re-enters this method.
    if (onResize) {
        onResize();
    }
}

double FakeButtonHost::scaleX(double value, ScaleUnit from, ScaleUnit to)
{
    call("scaleX");
    return platform::convertUnits(value, from, to);
}

double FakeButtonHost::scaleY(double value, ScaleUnit from, ScaleUnit to)
{
    call("scaleY");
    return platform::convertUnits(value, from, to);
}

std::string FakeButtonHost::ambientDisplayName()
{
    call("ambientDisplayName");
    return m_displayName;
}

platform::FontDescription FakeButtonHost::ambientFont()
{
    call("ambientFont");
    return m_ambientFont;
}

bool FakeButtonHost::ambientUserMode()
{
    call("ambientUserMode");
    return m_userMode;
}

bool FakeButtonHost::ambientDisplayAsDefault()
{
    call("ambientDisplayAsDefault");
    return m_displayAsDefault;
}

void FakeButtonHost::propertyChanged(std::string_view key)
{
    call("propertyChanged", key);
}

void FakeButtonHost::processPendingEvents()
{
    call("processPendingEvents");
    // The hook runs inside the button's own call, so a test can use it to change things while the
    // button is in the middle of its work.
    if (onProcessEvents) {
        onProcessEvents();
    }
}

std::optional<platform::Color> FakeButtonHost::systemColor(SystemColor index)
{
    // The log carries the enumerator's number, and a lookup that finds no colour is logged as
    // well.
    call("systemColor", std::to_string(static_cast<int>(index)));
    const auto found = m_systemColors.find(index);
    if (found == m_systemColors.end()) {
        return std::nullopt;
    }
    return found->second;
}

platform::Color FakeButtonHost::parentBackgroundColor()
{
    call("parentBackgroundColor");
    return m_parentBackground;
}

platform::Color FakeButtonHost::parentTextColor()
{
    call("parentTextColor");
    return m_parentText;
}

const platform::Surface& FakeButtonHost::acquireParentSurface()
{
    call("acquireParentSurface");
    // Counts acquisitions not yet released; a balanced button brings parentSurfacesHeld() back to
    // 0. An acquire made to fail throws before this line and so needs no release.
    ++m_parentHeld;
    return m_parentSurface;
}

void FakeButtonHost::releaseParentSurface()
{
    call("releaseParentSurface");
    --m_parentHeld;
}

platform::Rect FakeButtonHost::windowRect()
{
    call("windowRect");
    return m_windowRect;
}

platform::Rect FakeButtonHost::parentWindowRect()
{
    call("parentWindowRect");
    return m_parentWindowRect;
}

platform::Rect FakeButtonHost::parentClientRect()
{
    call("parentClientRect");
    return m_parentClientRect;
}

void FakeButtonHost::raiseEvent(ButtonEventId id, ButtonEventArgs& args)
{
    call("raiseEvent", eventName(id));
    if (onEvent) {
        // The arguments are passed by reference, so what the hook writes into them is visible to
        // the code that raised the event.
        onEvent(id, args);
    }
}

void FakeButtonHost::setOverTimerEnabled(bool enabled)
{
    call("setOverTimerEnabled", enabled ? "true" : "false");
    // Only the flag is kept and no timer runs; a test has to deliver the ticks itself.
    m_overTimer = enabled;
}

platform::Point FakeButtonHost::pointerPosition()
{
    call("pointerPosition");
    return m_pointerPosition;
}

Handle FakeButtonHost::windowAt(platform::Point screen)
{
    // The point matters only to the log, as in "windowAt:10,20"; the answer does not depend on it.
    call("windowAt", std::to_string(screen.x) + "," + std::to_string(screen.y));
    return m_windowUnderPointer;
}

void FakeButtonHost::capturePointer()
{
    call("capturePointer");
}

void FakeButtonHost::moveFocus(bool next)
{
    // Focus does not really move; the logged direction is the only trace.
    call("moveFocus", next ? "next" : "previous");
}

} // namespace button
