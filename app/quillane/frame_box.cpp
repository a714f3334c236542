/*
 * Paints a group box by hand: two rectangles one pixel apart make the etched line, and the caption
 * goes over a gap cleared in its top edge.
 */
#include "app/quillane/frame_box.h"

#include <QPainter>

namespace quillane {
namespace {

constexpr int kCaptionLeft = 8;
constexpr int kCaptionGap = 2;

} // namespace

FrameBox::FrameBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent)
{
}

void FrameBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int lineTop = metrics.height() / 2;
    // With a one-pixel pen drawRect covers one pixel more than the given width, so the light
    // rectangle, starting at 1, ends on the widget's last column.
    const int w = width() - 2;
    const int h = height() - lineTop - 2;
    // Light inside the dark line, so that the frame looks cut into the window.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, lineTop + 1, w, h);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(0, lineTop, w, h);
    if (title().isEmpty()) {
        return;
    }
    const int textWidth = metrics.horizontalAdvance(title());
    // Wipes the line behind the caption, with kCaptionGap pixels to spare on either side.
    painter.fillRect(kCaptionLeft - kCaptionGap, 0, textWidth + 2 * kCaptionGap, metrics.height(),
                     palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(kCaptionLeft, metrics.ascent(), title());
}

} // namespace quillane
