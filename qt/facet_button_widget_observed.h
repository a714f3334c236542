#pragma once

#include "platform/font_description.h"
#include "platform/picture.h"

#include <QKeySequence>
#include <QRgb>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>

namespace qtui {

// Every notifying property of a FacetButtonWidget as last notified. Colours
// count as changed when their stored value or the colour they draw in
// changes (a palette change moves a system colour).
struct ObservedProperties {
    struct Colour {
        quint32 stored = 0;
        QRgb drawn = 0;
        friend bool operator==(const Colour&, const Colour&) = default;
    };
    enum ColourIndex { Back, BackOver, Fore, ForeOver, Mask };

    std::string caption; // UTF-8, as the button keeps it
    std::array<Colour, 5> colours;
    std::int32_t buttonType = 0;
    std::int32_t colorScheme = 0;
    std::int32_t picturePosition = 0;
    std::int32_t specialEffect = 0;
    std::int32_t mousePointer = 0;
    platform::FontDescription font;
    platform::PictureRef mouseIcon;
    platform::PictureRef pictureNormal;
    platform::PictureRef pictureOver;
    QSize iconSize;
    QKeySequence shortcut;
    int autoRepeatDelay = 0;
    int autoRepeatInterval = 0;
    bool autoRepeat = false;
    bool enabled = false;
    bool showFocusRect = false;
    bool handPointer = false;
    bool softBevel = false;
    bool useMaskColor = false;
    bool useGreyscale = false;
    bool checkBoxBehaviour = false;
    bool value = false;
    bool displayAsDefault = false;
    bool userMode = false;

    friend bool operator==(const ObservedProperties&, const ObservedProperties&) = default;
};

} // namespace qtui
