#include "platform/text_layout.h"

#include "platform/font.h"
#include "platform/surface.h"
#include "platform/utf8.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {

namespace {

// One line of the text as given (between line breaks), with the prefixes
// resolved: the characters to draw and where the underlined ones start.
struct Paragraph {
    std::string text;
    std::vector<std::size_t> underlined;
};

// A line on screen: bytes [begin, end) of one paragraph.
struct Line {
    const Paragraph* paragraph;
    std::size_t begin;
    std::size_t end;

    std::string_view text() const
    {
        return std::string_view(paragraph->text).substr(begin, end - begin);
    }
};

std::vector<Paragraph> parse(std::string_view text)
{
    std::vector<Paragraph> paragraphs;
    if (text.empty()) {
        return paragraphs;
    }
    paragraphs.emplace_back();
    bool underlineNext = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        if (c == '\r' || c == '\n') {
            pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            paragraphs.emplace_back();
            underlineNext = false;
            continue;
        }
        if (c == '&' && !(pos + 1 < text.size() && text[pos + 1] == '&')) {
            underlineNext = true;
            ++pos;
            continue;
        }
        Paragraph& p = paragraphs.back();
        if (underlineNext) {
            p.underlined.push_back(p.text.size());
            underlineNext = false;
        }
        const std::size_t length = c == '&' ? 1 : utf8CharLength(text, pos);
        p.text.append(text.substr(pos, length));
        pos += c == '&' ? 2 : length;
    }
    return paragraphs;
}

std::size_t skipBlanks(const std::string& s, std::size_t pos)
{
    while (pos < s.size() && s[pos] == ' ') {
        ++pos;
    }
    return pos;
}

// The end of the word that follows `pos` (after any blanks), or the end of
// the text when only blanks follow.
std::size_t wordEnd(const std::string& s, std::size_t pos)
{
    pos = skipBlanks(s, pos);
    while (pos < s.size() && s[pos] != ' ') {
        ++pos;
    }
    return pos;
}

// Greedy breaking at blanks: each line takes as many words as fit in
// `width`, and at least one. Blanks at a break belong to no line; blanks
// leading a paragraph stay on its first line.
void breakParagraph(const Paragraph& p, const Font& font, int width, bool wordBreak,
                    std::vector<Line>& lines)
{
    const std::string& s = p.text;
    if (!wordBreak) {
        lines.push_back({&p, 0, s.size()});
        return;
    }
    if (skipBlanks(s, 0) == s.size()) {
        lines.push_back({&p, 0, 0});
        return;
    }
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = wordEnd(s, start);
        for (std::size_t next = wordEnd(s, end); next > end && skipBlanks(s, end) < s.size();
             next = wordEnd(s, end)) {
            if (font.advance(std::string_view(s).substr(start, next - start)) > width) {
                break;
            }
            end = next;
        }
        lines.push_back({&p, start, end});
        start = skipBlanks(s, end);
    }
}

} // namespace

int drawText(Surface* surface, const Font& font, std::string_view text, Rect& rect, unsigned format)
{
    const std::vector<Paragraph> paragraphs = parse(text);
    std::vector<Line> lines;
    for (const Paragraph& p : paragraphs) {
        breakParagraph(p, font, rect.width(), (format & TextWordBreak) != 0, lines);
    }
    const int lineHeight = font.lineHeight();
    const int height = static_cast<int>(lines.size()) * lineHeight;

    if ((format & TextCalcRect) != 0) {
        int widest = 0;
        for (const Line& line : lines) {
            widest = std::max(widest, font.advance(line.text()));
        }
        rect.right = rect.left + widest;
        rect.bottom = rect.top + height;
        return height;
    }
    if (surface == nullptr) {
        return height;
    }

    const Rect clip =
        (format & TextNoClip) != 0 ? surface->clip() : rect.intersected(surface->clip());
    const Color color = surface->textColor();
    // The underline stays within its line, so the text keeps to its measure.
    const int underlineThickness =
        std::clamp(font.underlineThickness(), 1, std::max(lineHeight, 1));
    const int underlineOffset =
        std::clamp(font.underlinePosition(), 0, std::max(lineHeight - underlineThickness, 0));
    int y = rect.top;
    for (const Line& line : lines) {
        if (y >= clip.bottom) {
            break;
        }
        if (y + lineHeight > clip.top && !clip.isEmpty()) {
            const std::string_view run = line.text();
            const int lineWidth = font.advance(run);
            const int x =
                (format & TextCenter) != 0 ? rect.left + (rect.width() - lineWidth) / 2 : rect.left;
            if (!run.empty()) {
                font.drawRun(*surface, x, y, run, color, clip);
            }
            for (const std::size_t at : line.paragraph->underlined) {
                if (at < line.begin || at >= line.end) {
                    continue;
                }
                const std::size_t offset = at - line.begin;
                const std::size_t length = utf8CharLength(run, offset);
                const int from = x + font.advance(run.substr(0, offset));
                const int to = x + font.advance(run.substr(0, offset + length));
                surface->fillRect(
                    Rect{from, y + underlineOffset, to, y + underlineOffset + underlineThickness}
                        .intersected(clip),
                    color);
            }
        }
        y += lineHeight;
    }
    return height;
}

} // namespace platform
