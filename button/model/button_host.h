#pragma once

#include "platform/color.h"
#include "platform/font_description.h"
#include "platform/geometry.h"
#include "platform/picture.h"
#include "platform/units.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {
class Font;
class Region;
class Surface;
} // namespace platform

namespace button {

// Operating-system handle; 0 is none.
using Handle = std::uint32_t;

// A host or container call that failed. Any method of ButtonHost may throw it
// (or another std::exception); the button lets it reach its own caller.
class HostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using platform::ScaleUnit;

// The system colours the button derives its own from, by their index in the system's table. A
// stored colour may name any index 0..255, so a host is asked for others too.
enum class SystemColor : std::uint8_t {
    Highlight = 13,
    ButtonFace = 15,
    ButtonShadow = 16,
    ButtonText = 18,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
};

// The control's drawing context: the surface the host draws the control into
// now, with the control's font selected. The host decides what that surface
// is (the Qt binding's is shared by every button and keeps no pixels for the
// control between drawings). Valid until the next host call that changes the
// font or ends the drawing.
struct DrawContext {
    platform::Surface& surface;
    const platform::Font& font;
};

enum class ButtonEventId : std::int32_t {
    Click = -600,
    MouseDown = 1,
    MouseMove = 2,
    MouseUp = 3,
    KeyPress = 4,
    KeyDown = 5,
    KeyUp = 6,
    MouseOver = 7,
    MouseOut = 8,
};

// Arguments of a raised event, passed by reference: the container's handler
// may change them and the control goes on with the changed values.
struct ButtonEventArgs {
    std::int16_t button = 0;
    std::int16_t shift = 0;
    float x = 0;
    float y = 0;
    std::int16_t keyCode = 0;  // KeyDown, KeyUp
    std::int16_t keyAscii = 0; // KeyPress
};

// What a FacetButton needs of the window that hosts it and of that window's
// container. The Qt binding implements it with a QWidget; tests use
// button::FakeButtonHost (button/testing).
class ButtonHost {
public:
    virtual ~ButtonHost() = default;

    // The host surface.
    virtual Handle windowHandle() = 0;
    virtual DrawContext drawContext() = 0;
    // The drawing context with the bold face of the control's font, for a
    // caption drawn bold without changing the control's font.
    virtual DrawContext boldDrawContext() = 0;
    virtual void clear() = 0;
    // Presents the surface at once rather than at the next paint.
    virtual void repaint() = 0;
    // Client rectangle of the control's window; left and top are 0.
    virtual platform::Rect clientRect() = 0;
    // Installs the window's shape and repaints at once.
    virtual void setWindowShape(const platform::Region& shape) = 0;

    // The host surface's font; the control keeps none of its own.
    virtual platform::FontDescription font() = 0;
    virtual void setFont(const platform::FontDescription& font) = 0;

    virtual std::int16_t mousePointer() = 0;
    virtual void setMousePointer(std::int16_t shape) = 0;
    virtual platform::PictureRef mouseIcon() = 0;
    virtual void setMouseIcon(const platform::PictureRef& icon) = 0;

    virtual void setEnabled(bool enabled) = 0;
    // Replaces the access keys; empty means none.
    virtual void setAccessKeys(std::string_view keys) = 0;

    // Height of the control in the host's unit, twips.
    virtual void setHeight(double twips) = 0;
    virtual double scaleX(double value, ScaleUnit from, ScaleUnit to) = 0;
    virtual double scaleY(double value, ScaleUnit from, ScaleUnit to) = 0;

    // Ambient properties of the container.
    virtual std::string ambientDisplayName() = 0;
    virtual platform::FontDescription ambientFont() = 0;
    // True while the program runs, false in a form designer.
    virtual bool ambientUserMode() = 0;
    virtual bool ambientDisplayAsDefault() = 0;

    // Tells the host that the stored property under `key` changed.
    virtual void propertyChanged(std::string_view key) = 0;
    virtual void processPendingEvents() = 0;

    // nullopt for an index the system does not have.
    virtual std::optional<platform::Color> systemColor(SystemColor index) = 0;
    // The colours the parent window currently draws with.
    virtual platform::Color parentBackgroundColor() = 0;
    virtual platform::Color parentTextColor() = 0;

    // The parent's client-area pixels, held until releaseParentSurface().
    virtual const platform::Surface& acquireParentSurface() = 0;
    virtual void releaseParentSurface() = 0;
    // Window rectangles in screen coordinates, and the parent's client
    // rectangle (left and top 0).
    virtual platform::Rect windowRect() = 0;
    virtual platform::Rect parentWindowRect() = 0;
    virtual platform::Rect parentClientRect() = 0;

    virtual void raiseEvent(ButtonEventId id, ButtonEventArgs& args) = 0;
};

} // namespace button
