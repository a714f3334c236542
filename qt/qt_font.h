#pragma once

#include "platform/font.h"
#include "platform/font_description.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qtui {

// Face name, size in points, weight, character set, bold, italic, underline,
// strike-out: the font as the button and its stored data describe it.
using FontSpec = platform::FontDescription;

// A FontSpec resolved with QFont and sized at 96 pixels per inch whatever the
// screen says, so 8.25 points is 11 pixels. Faces the system lacks fall back
// to its sans-serif face. Needs a QGuiApplication.
class QtFont : public platform::Font {
public:
    explicit QtFont(const FontSpec& fontSpec);

    // One font per description for all who ask while any of them holds it:
    // buttons that share a font share its metrics and drawn runs.
    static std::shared_ptr<const QtFont> shared(const FontSpec& fontSpec);

    // The QFont a FontSpec resolves to; widgets that show text use it too.
    static QFont toQFont(const FontSpec& fontSpec);

    const FontSpec& fontSpec() const { return m_spec; }
    const QFont& qfont() const { return m_font; }
    // The family the font system actually chose.
    QString resolvedFamily() const;

    int lineHeight() const override { return m_lineHeight; }
    int ascent() const override { return m_ascent; }
    int advance(std::string_view run) const override;
    void drawRun(platform::Surface& surface, int x, int y, std::string_view run,
                 platform::Color color, const platform::Rect& clip) const override;
    int underlinePosition() const override { return m_underlinePosition; }
    int underlineThickness() const override { return m_underlineThickness; }

private:
    // The pixels from the first to the last the glyphs put ink on in one
    // row of the run's padded image, from (x, y) rightward, their
    // premultiplied colours at `first` of the run's `ink`: a run keeps only
    // these, most of its image being empty.
    struct InkSpan {
        std::int16_t x;
        std::int16_t y;
        std::int32_t count;
        std::size_t first;
    };
    struct DrawnRun {
        std::string run;
        platform::Color color;
        int scale;
        std::vector<InkSpan> spans;
        std::vector<QRgb> ink;
    };
    // The glyphs of `run` in `color`, drawn once on transparency at (pad,
    // pad + ascent) of an image padded by pad = lineHeight() on every side,
    // at `scale` device pixels to the pixel: ink positions are device pixels.
    const DrawnRun& drawnRun(std::string_view run, int width, platform::Color color,
                             int scale) const;

    FontSpec m_spec;
    QFont m_font;
    QFontMetrics m_metrics;
    int m_lineHeight;
    int m_ascent;
    int m_underlinePosition;
    int m_underlineThickness;
    // A button draws the same few runs at every redraw; shaping them costs
    // more than the rest of the redraw together.
    mutable std::unordered_map<std::string, int> m_advances;
    mutable std::deque<DrawnRun> m_drawnRuns; // most recent first
};

} // namespace qtui
