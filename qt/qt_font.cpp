#include "qt/qt_font.h"

#include "platform/surface.h"
#include "platform/units.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qtui {

namespace {

constexpr std::size_t kCachedAdvances = 512;
// Shared by every button of the font, a few looks of each caption apiece; a
// run keeps only its inked pixels, a kilobyte or two.
constexpr std::size_t kCachedRuns = 64;

// The premultiplied source over an opaque target, each channel
// s + round(t * (255 - a) / 255): red and blue in one word, green in another.
// (x + (x >> 8)) >> 8 with x = v + 128 is round(v / 255) for every v here.
QRgb sourceOver(QRgb source, QRgb target)
{
    const std::uint32_t inverse = 255 - qAlpha(source);
    std::uint32_t rb = (target & 0x00FF00FFu) * inverse + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = (target & 0x0000FF00u) * inverse + 0x00008000u;
    g = ((g + ((g >> 8) & 0x0000FF00u)) >> 8) & 0x0000FF00u;
    return 0xFF000000u | ((source & 0x00FFFFFFu) + rb + g);
}

// sourceOver on four pixels at once, channel by channel in 16-bit lanes: each product of a
// channel and 255 - alpha fits in one, as does the rounding after it.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
using Lanes8 = std::uint16_t __attribute__((vector_size(16)));

Pixels4 sourceOver4(Pixels4 source, Pixels4 target)
{
    const Pixels4 inverse = 255 - (source >> 24);
    const auto scaled = [](Pixels4 channels, Pixels4 by) {
        Lanes8 v =
            reinterpret_cast<Lanes8>(channels) * reinterpret_cast<Lanes8>(by | (by << 16)) + 128;
        v = (v + (v >> 8)) >> 8;
        return reinterpret_cast<Pixels4>(v);
    };
    const Pixels4 rb = scaled(target & 0x00FF00FFu, inverse);
    const Pixels4 g = scaled((target >> 8) & 0x000000FFu, inverse) << 8;
    return 0xFF000000u | ((source & 0x00FFFFFFu) + rb + g);
}

// Composites n premultiplied pixels over n opaque ones.
void compositeSpan(const QRgb* source, QRgb* target, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Pixels4 s;
        Pixels4 t;
        std::memcpy(&s, source + i, sizeof s);
        std::memcpy(&t, target + i, sizeof t);
        const Pixels4 out = sourceOver4(s, t);
        std::memcpy(target + i, &out, sizeof out);
    }
    for (; i < n; ++i) {
        target[i] = sourceOver(source[i], target[i]);
    }
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QFont QtFont::toQFont(const FontSpec& fontSpec)
{
    QFont font;
    if (!fontSpec.face.empty()) {
        font.setFamily(QString::fromStdString(fontSpec.face));
    }
    // Steers the substitution of a missing face to the sans-serif one.
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so that the screen's resolution plays no part.
    const long pixels = std::lround(fontSpec.sizePoints * platform::kPixelsPerInch / 72.0);
    font.setPixelSize(static_cast<int>(std::clamp(pixels, 1L, 4096L)));
    int weight = fontSpec.weight > 0 ? std::clamp(fontSpec.weight, 1, 1000) : 400;
    if (fontSpec.bold && weight < 700) {
        weight = 700;
    }
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    font.setStrikeOut(fontSpec.strikethrough);
    // Grey-scale edges blend correctly over any background; coloured
    // sub-pixel edges would not. The character set has no Qt counterpart:
    // Qt picks glyphs by Unicode.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

std::shared_ptr<const QtFont> QtFont::shared(const FontSpec& fontSpec)
{
    static std::vector<std::pair<FontSpec, std::weak_ptr<const QtFont>>> fonts;
    std::erase_if(fonts, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& [held, font] : fonts) {
        if (held == fontSpec) {
            return font.lock();
        }
    }
    auto font = std::make_shared<const QtFont>(fontSpec);
    fonts.emplace_back(fontSpec, font);
    return font;
}

QtFont::QtFont(const FontSpec& fontSpec)
    : m_spec(fontSpec), m_font(toQFont(fontSpec)), m_metrics(m_font),
      m_lineHeight(m_metrics.height()), m_ascent(m_metrics.ascent()),
      m_underlineThickness(std::clamp(m_metrics.lineWidth(), 1, std::max(m_lineHeight, 1)))
{
    m_underlinePosition = std::clamp(m_ascent + m_metrics.underlinePos(), 0,
                                     std::max(m_lineHeight - m_underlineThickness, 0));
}

QString QtFont::resolvedFamily() const
{
    return QFontInfo(m_font).family();
}

int QtFont::advance(std::string_view run) const
{
    const std::string key(run);
    const auto found = m_advances.find(key);
    if (found != m_advances.end()) {
        return found->second;
    }
    if (m_advances.size() >= kCachedAdvances) {
        m_advances.clear();
    }
    const int width = m_metrics.horizontalAdvance(fromUtf8(run));
    m_advances.emplace(key, width);
    return width;
}

const QtFont::DrawnRun& QtFont::drawnRun(std::string_view run, int width, platform::Color color,
                                         int scale) const
{
    for (auto it = m_drawnRuns.begin(); it != m_drawnRuns.end(); ++it) {
        if (it->color == color && it->scale == scale && it->run == run) {
            if (it != m_drawnRuns.begin()) {
                DrawnRun used = std::move(*it);
                m_drawnRuns.erase(it);
                m_drawnRuns.push_front(std::move(used));
            }
            return m_drawnRuns.front();
        }
    }
    const int pad = m_lineHeight;
    // Positions in pixels, glyphs at the device's resolution: a scale of 2 draws the font at twice
    // the pixel size, on the same metrics.
    QImage glyphs((width + 2 * pad) * scale, (m_lineHeight + 2 * pad) * scale,
                  QImage::Format_ARGB32_Premultiplied);
    glyphs.setDevicePixelRatio(scale);
    glyphs.fill(Qt::transparent);
    {
        QPainter painter(&glyphs);
        painter.setFont(m_font);
        painter.setPen(
            QColor(platform::redOf(color), platform::greenOf(color), platform::blueOf(color)));
        painter.drawText(QPoint(pad, pad + m_ascent), fromUtf8(run));
    }
    // One span a row, from its first inked pixel to its last: the empty pixels between glyphs
    // leave the target as it is, and a long span composites faster than many short ones.
    std::vector<InkSpan> spans;
    std::vector<QRgb> ink;
    for (int y = 0; y < glyphs.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        const auto inked = [](QRgb p) { return qAlpha(p) != 0; };
        const QRgb* first = std::find_if(line, line + glyphs.width(), inked);
        if (first == line + glyphs.width()) {
            continue;
        }
        const QRgb* last = std::find_if(std::make_reverse_iterator(line + glyphs.width()),
                                        std::make_reverse_iterator(first), inked)
                               .base();
        spans.push_back({static_cast<std::int16_t>(first - line), static_cast<std::int16_t>(y),
                         static_cast<std::int32_t>(last - first), ink.size()});
        ink.insert(ink.end(), first, last);
    }
    m_drawnRuns.push_front({std::string(run), color, scale, std::move(spans), std::move(ink)});
    if (m_drawnRuns.size() > kCachedRuns) {
        m_drawnRuns.pop_back();
    }
    return m_drawnRuns.front();
}

void QtFont::drawRun(platform::Surface& surface, int x, int y, std::string_view run,
                     platform::Color color, const platform::Rect& clip) const
{
    // The glyphs are drawn once into a transparent image of the run (with room
    // for overhanging glyphs); their inked pixels are composited onto the
    // surface, whose pixels are Qt's RGB32.
    if (run.empty()) {
        return;
    }
    const int pad = m_lineHeight;
    const int width = advance(run);
    const platform::Rect full{x - pad, y - pad, x + width + pad, y + m_lineHeight + pad};
    const platform::Rect area = full.intersected(clip).intersected(surface.clip());
    if (area.isEmpty()) {
        return;
    }
    const int scale = surface.scale();
    const platform::Rect deviceArea{area.left * scale, area.top * scale, area.right * scale,
                                    area.bottom * scale};
    platform::Surface::Pixel* pixels = surface.data();
    const std::size_t stride = static_cast<std::size_t>(surface.deviceWidth());
    const DrawnRun& drawn = drawnRun(run, width, color, scale);
    for (const InkSpan& span : drawn.spans) {
        const int py = full.top * scale + span.y;
        if (py < deviceArea.top || py >= deviceArea.bottom) {
            continue;
        }
        // The span's part inside the area, composited in one go.
        const int spanLeft = full.left * scale + span.x;
        const int left = std::max(spanLeft, deviceArea.left);
        const int right = std::min(spanLeft + span.count, deviceArea.right);
        if (left < right) {
            compositeSpan(drawn.ink.data() + span.first + (left - spanLeft),
                          pixels + static_cast<std::size_t>(py) * stride + left, right - left);
        }
    }
}

} // namespace qtui
