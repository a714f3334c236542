#pragma once

#include <string>

namespace platform {

// A font as the host and the stored data describe it. The host turns it into
// a Font for the text layout; nothing here knows how.
struct FontDescription {
    std::string face;
    double sizePoints = 8.25;
    int weight = 400;
    int charset = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    // Bold and weight describe one thing; keep them in step.
    void setBold(bool on)
    {
        bold = on;
        weight = on ? 700 : 400;
    }

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

} // namespace platform
