/*
 * Draws the button in five looks for one style after another and puts the five drawings in a row
 * on one PNG sheet per style. A pass of the style loop builds a new backdrop and button, so no
 * setting carries over between styles; within a pass the same button is redrawn for each look. The
 * table of looks fixes both the column order and the sheet's width. A failed write ends the loop,
 * and sheets already written stay in the folder.
 */
#include "app/facet-gallery/snapshot.h"

#include "app/facet-gallery/gallery_look.h"
#include "app/facet-tools/gallery_pictures.h"
#include "app/facet-tools/whole_file.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <array>
#include <stdexcept>

namespace facet_gallery {
namespace {

constexpr int kGap = 10;
constexpr int kLabelHeight = 16;
const QColor kBackground(236, 233, 216);

struct Look {
    const char* name;
    bool over;
    bool down;
    bool enabled;
    bool focus;
};

constexpr std::array<Look, 5> kLooks = {{
    {"up", false, false, true, false},
    {"hover", true, false, true, false},
    {"down", false, true, true, false},
    {"disabled", false, false, false, false},
    {"focused", false, false, true, true},
}};

// Sets all the states on each call, so a look keeps nothing from the one before it. They must be
// set before Redraw, or the picture would show the previous look.
QImage drawLook(qtui::FacetButtonWidget& widget, const Look& look)
{
    button::FacetButton& b = qtui::buttonOf(widget);
    b.setEnabled(look.enabled);
    b.state().IsOver = button::toBool16(look.over);
    b.state().HasFocus = button::toBool16(look.focus);
    b.Redraw(look.down ? button::StateDown : button::StateUp, true);
    return widget.image();
}

} // namespace

void WriteSnapshots(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("cannot make the folder " + folder.toStdString());
    }
    const facet_tools::GalleryPictureLoader pictures;
    const int width = kGap + static_cast<int>(kLooks.size()) * (kButtonWidth + kGap);
    const int height = kGap + kButtonHeight + kLabelHeight + kGap;
    for (int style = 1; style <= kStyleCount; ++style) {
        // A backdrop as the parent, which the see-through style copies.
        QWidget backdrop;
        backdrop.setAttribute(Qt::WA_DontShowOnScreen);
        backdrop.setAutoFillBackground(true);
        QPalette palette = backdrop.palette();
        palette.setBrush(QPalette::Window, CheckerBrush());
        backdrop.setPalette(palette);
        backdrop.resize(kButtonWidth + 2 * kGap, kButtonHeight + 2 * kGap);
        auto* widget = new qtui::FacetButtonWidget("cmdSnapshot", &backdrop);
        widget->setGeometry(kGap, kGap, kButtonWidth, kButtonHeight);
        ApplyGalleryLook(*widget, pictures);
        widget->setButtonType(static_cast<qtui::FacetButtonWidget::ButtonStyle>(style));
        // The button is already a child here, so this shows both; a child added after the show
        // would stay hidden. The backdrop also owns the button and deletes it at the end of the
        // pass.
        backdrop.show();

        QImage sheet(width, height, QImage::Format_RGB32);
        sheet.fill(kBackground);
        QPainter painter(&sheet);
        // A widget without a mask is a full rectangle; clipping to its empty region would draw
        // nothing.
        const QRegion shape = widget->mask().isEmpty() ? QRegion(widget->rect()) : widget->mask();
        for (std::size_t i = 0; i < kLooks.size(); ++i) {
            const QPoint at(kGap + static_cast<int>(i) * (kButtonWidth + kGap), kGap);
            const QImage look = drawLook(*widget, kLooks[i]);
            // The clip is for the picture alone. Left in place, it would cut away the label, which
            // lies below the shape.
            painter.save();
            painter.setClipRegion(shape.translated(at));
            painter.drawImage(at, look);
            painter.restore();
            painter.setPen(Qt::black);
            painter.drawText(QRect(at.x(), at.y() + kButtonHeight + 2, kButtonWidth, kLabelHeight),
                             Qt::AlignHCenter | Qt::AlignTop, kLooks[i].name);
        }
        painter.end();
        facet_tools::WriteWholePng(QDir(folder).filePath(SnapshotFileName(style)), sheet);
    }
}

} // namespace facet_gallery
