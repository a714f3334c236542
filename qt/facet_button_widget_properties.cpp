/*
 * Reads and writes the button's properties for Qt callers, converting between Qt's types and the
 * ones the button keeps. Every write ends in guarded(), which runs it, turns a failure into
 * handlerFailed and then notifies whatever changed, so no setter here emits a signal itself. Reads
 * skip guarded() and go straight to the button, or to the host for the pointer, its icon and most
 * of the font. The setters' lambdas capture their arguments by reference, which relies on
 * guarded() running them before it returns.
 */
#include "qt/facet_button_widget.h"

#include "button/model/facet_button.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"
#include "qt/qt_picture_loader.h"

// The Q_PROPERTY accessors: each forwards to the button's property of the
// same name, with Qt's types at the boundary.
namespace facet {

using qtui::fontDescriptionOf;
using qtui::fromQColor;
using qtui::pictureFromImage;
using qtui::QtPictureLoader;
using qtui::toQColor;
using qtui::toQImage;

namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// An empty result does not prove that there is no picture: one set as a QPixmap has no reference
// either. Use the pixmap getters to tell the two apart.
QString referenceOf(const platform::PictureRef& picture)
{
    return picture ? fromUtf8(picture->source) : QString();
}

// The colours a new button takes.
constexpr button::OleColor kSystemColour = 0x80000000u;
// The high bit marks an OLE colour as an index into the system colours rather than an RGB value,
// so this is 0x8000000F: index 15, the button face.
constexpr button::OleColor kButtonFace = kSystemColour | 15;
constexpr button::OleColor kButtonText = kSystemColour | 18;
// A plain colour, without the system bit. Its three channels are equal, so it reads the same in
// OLE's blue-green-red order as in RGB.
constexpr button::OleColor kDefaultMaskColor = 0xC0C0C0;

// The quint32 return type matters: it makes the QColor setters below pick their quint32 overload.
// Returning a QColor would make them call themselves without end.
quint32 plainColor(const QColor& color)
{
    return fromQColor(color);
}

QPixmap pixmapOf(const platform::PictureRef& picture)
{
    return picture ? QPixmap::fromImage(toQImage(*picture)) : QPixmap();
}

// A null pixmap becomes a null reference, so setting one clears the picture. The empty second
// argument leaves the picture without a reference, which is why writePropertiesOf() throws for it.
platform::PictureRef pictureOf(const QPixmap& pixmap)
{
    return pixmap.isNull() ? nullptr : pictureFromImage(pixmap.toImage(), {});
}

// An empty reference means no picture and never reaches the loader. The loader is created at the
// first non-empty reference and then shared by all buttons.
platform::PictureRef load(const QString& reference)
{
    if (reference.isEmpty()) {
        return nullptr;
    }
    static const QtPictureLoader loader;
    return loader.load(reference.toStdString());
}

} // namespace

// Gives the colour as drawn, not as stored: a stored 0x8000000F comes back as the face colour of
// the current palette. Writing the result back therefore replaces the system colour with a fixed
// one. The other colour getters work the same way.
QColor FacetButtonWidget::BackColor() const
{
    return toQColor(d->m_button->ToRgb(d->m_button->BackColor()));
}

void FacetButtonWidget::setBackColor(const QColor& color)
{
    setBackColor(plainColor(color));
}

// Takes the OLE value unchanged, so it can name a system colour, which the QColor overload cannot.
void FacetButtonWidget::setBackColor(quint32 oleColor)
{
    d->guarded([&] { d->m_button->setBackColor(oleColor); });
}

// ToRgb() runs first, so what gets stored is the colour the palette gives at this moment, not the
// system index.
void FacetButtonWidget::resetBackColor()
{
    setBackColor(d->m_button->ToRgb(kButtonFace));
}

QColor FacetButtonWidget::BackOver() const
{
    return toQColor(d->m_button->ToRgb(d->m_button->BackOver()));
}

void FacetButtonWidget::setBackOver(const QColor& color)
{
    setBackOver(plainColor(color));
}

void FacetButtonWidget::setBackOver(quint32 oleColor)
{
    d->guarded([&] { d->m_button->setBackOver(oleColor); });
}

void FacetButtonWidget::resetBackOver()
{
    setBackOver(d->m_button->ToRgb(kButtonFace));
}

QColor FacetButtonWidget::ForeColor() const
{
    return toQColor(d->m_button->ToRgb(d->m_button->ForeColor()));
}

void FacetButtonWidget::setForeColor(const QColor& color)
{
    setForeColor(plainColor(color));
}

void FacetButtonWidget::setForeColor(quint32 oleColor)
{
    d->guarded([&] { d->m_button->setForeColor(oleColor); });
}

void FacetButtonWidget::resetForeColor()
{
    setForeColor(d->m_button->ToRgb(kButtonText));
}

QColor FacetButtonWidget::ForeOver() const
{
    return toQColor(d->m_button->ToRgb(d->m_button->ForeOver()));
}

void FacetButtonWidget::setForeOver(const QColor& color)
{
    setForeOver(plainColor(color));
}

void FacetButtonWidget::setForeOver(quint32 oleColor)
{
    d->guarded([&] { d->m_button->setForeOver(oleColor); });
}

void FacetButtonWidget::resetForeOver()
{
    setForeOver(d->m_button->ToRgb(kButtonText));
}

QColor FacetButtonWidget::MaskColor() const
{
    return toQColor(d->m_button->ToRgb(d->m_button->MaskColor()));
}

void FacetButtonWidget::setMaskColor(const QColor& color)
{
    setMaskColor(plainColor(color));
}

void FacetButtonWidget::setMaskColor(quint32 oleColor)
{
    d->guarded([&] { d->m_button->setMaskColor(oleColor); });
}

// The default is already a plain colour, so unlike the other resets this one needs no ToRgb().
void FacetButtonWidget::resetMaskColor()
{
    setMaskColor(kDefaultMaskColor);
}

FacetButtonWidget::ButtonStyle FacetButtonWidget::ButtonType() const
{
    return static_cast<ButtonStyle>(d->m_button->ButtonType());
}

void FacetButtonWidget::setButtonType(ButtonStyle type)
{
    d->guarded([&] { d->m_button->setButtonType(type); });
}

QString FacetButtonWidget::Caption() const
{
    return fromUtf8(d->m_button->Caption());
}

// The conversion to UTF-8, the form the button keeps, happens inside the guarded step, so a
// failure there is reported like one from the button.
void FacetButtonWidget::setCaption(const QString& caption)
{
    d->guarded([&] { d->m_button->setCaption(caption.toStdString()); });
}

bool FacetButtonWidget::Enabled() const
{
    return d->m_button->Enabled();
}

// Separate from QWidget::setEnabled(): this writes the button's own Enabled property.
void FacetButtonWidget::setButtonEnabled(bool enabled)
{
    d->guarded([&] { d->m_button->setEnabled(enabled); });
}

// Read from the host's font although the setter writes to the button, so a font change shows here
// only once the button has passed it to its host.
QFont FacetButtonWidget::Font() const
{
    return d->m_host->qtFont().qfont();
}

void FacetButtonWidget::setButtonFont(const QFont& font)
{
    d->guarded([&] { d->m_button->setFont(fontDescriptionOf(font)); });
}

bool FacetButtonWidget::FontBold() const
{
    return d->m_host->qtFont().fontSpec().bold;
}

void FacetButtonWidget::setFontBold(bool bold)
{
    d->guarded([&] { d->m_button->setFontBold(bold); });
}

bool FacetButtonWidget::FontItalic() const
{
    return d->m_host->qtFont().fontSpec().italic;
}

void FacetButtonWidget::setFontItalic(bool italic)
{
    d->guarded([&] { d->m_button->setFontItalic(italic); });
}

bool FacetButtonWidget::FontUnderline() const
{
    return d->m_host->qtFont().fontSpec().underline;
}

void FacetButtonWidget::setFontUnderline(bool underline)
{
    d->guarded([&] { d->m_button->setFontUnderline(underline); });
}

// Asked of the button, unlike the other font getters, which read the host's font.
int FacetButtonWidget::FontSize() const
{
    return d->m_button->FontSize();
}

// The button takes a 16-bit size, so only -32768 to 32767 arrive unchanged; 70000 would arrive as
// 4464.
void FacetButtonWidget::setFontSize(int size)
{
    d->guarded([&] { d->m_button->setFontSize(static_cast<std::int16_t>(size)); });
}

QString FacetButtonWidget::FontName() const
{
    return fromUtf8(d->m_host->qtFont().fontSpec().face);
}

void FacetButtonWidget::setFontName(const QString& name)
{
    d->guarded([&] { d->m_button->setFontName(name.toStdString()); });
}

FacetButtonWidget::Scheme FacetButtonWidget::ColorScheme() const
{
    return static_cast<Scheme>(d->m_button->ColorScheme());
}

void FacetButtonWidget::setColorScheme(Scheme scheme)
{
    d->guarded([&] { d->m_button->setColorScheme(scheme); });
}

bool FacetButtonWidget::ShowFocusRect() const
{
    return d->m_button->ShowFocusRect();
}

void FacetButtonWidget::setShowFocusRect(bool show)
{
    d->guarded([&] { d->m_button->setShowFocusRect(show); });
}

FacetButtonWidget::PointerShape FacetButtonWidget::MousePointer() const
{
    return static_cast<PointerShape>(d->m_host->pointerShape());
}

void FacetButtonWidget::setMousePointer(PointerShape shape)
{
    d->guarded([&] { d->m_button->setMousePointer(shape); });
}

QString FacetButtonWidget::MouseIcon() const
{
    return referenceOf(d->m_host->icon());
}

QPixmap FacetButtonWidget::mouseIconPixmap() const
{
    return pixmapOf(d->m_host->icon());
}

void FacetButtonWidget::setMouseIcon(const QPixmap& picture)
{
    d->guarded([&] { d->m_button->setMouseIcon(pictureOf(picture)); });
}

// The load runs inside the guarded step and before the button's setter is entered. If it throws,
// the button keeps its present icon and the failure becomes handlerFailed.
void FacetButtonWidget::setMouseIcon(const QString& reference)
{
    d->guarded([&] { d->m_button->setMouseIcon(load(reference)); });
}

bool FacetButtonWidget::HandPointer() const
{
    return d->m_button->HandPointer();
}

void FacetButtonWidget::setHandPointer(bool hand)
{
    d->guarded([&] { d->m_button->setHandPointer(hand); });
}

// The cast is needed because this getter is const while handleOf() takes a mutable widget.
quint32 FacetButtonWidget::hwnd() const
{
    return qtui::WidgetButtonHost::handleOf(const_cast<FacetButtonWidget*>(this));
}

bool FacetButtonWidget::SoftBevel() const
{
    return d->m_button->SoftBevel();
}

void FacetButtonWidget::setSoftBevel(bool soft)
{
    d->guarded([&] { d->m_button->setSoftBevel(soft); });
}

QString FacetButtonWidget::PictureNormal() const
{
    return referenceOf(d->m_button->PictureNormal());
}

QPixmap FacetButtonWidget::pictureNormalPixmap() const
{
    return pixmapOf(d->m_button->PictureNormal());
}

// Replaces a picture that came from an icon too; the private class then drops that icon, as
// m_iconPicture no longer matches.
void FacetButtonWidget::setPictureNormal(const QPixmap& picture)
{
    d->guarded([&] { d->m_button->setPictureNormal(pictureOf(picture)); });
}

void FacetButtonWidget::setPictureNormal(const QString& reference)
{
    d->guarded([&] { d->m_button->setPictureNormal(load(reference)); });
}

QString FacetButtonWidget::PictureOver() const
{
    return referenceOf(d->m_button->PictureOver());
}

QPixmap FacetButtonWidget::pictureOverPixmap() const
{
    return pixmapOf(d->m_button->PictureOver());
}

void FacetButtonWidget::setPictureOver(const QPixmap& picture)
{
    d->guarded([&] { d->m_button->setPictureOver(pictureOf(picture)); });
}

void FacetButtonWidget::setPictureOver(const QString& reference)
{
    d->guarded([&] { d->m_button->setPictureOver(load(reference)); });
}

FacetButtonWidget::PicturePlace FacetButtonWidget::PicturePosition() const
{
    return static_cast<PicturePlace>(d->m_button->PicturePosition());
}

void FacetButtonWidget::setPicturePosition(PicturePlace position)
{
    d->guarded([&] { d->m_button->setPicturePosition(position); });
}

bool FacetButtonWidget::UseMaskColor() const
{
    return d->m_button->UseMaskColor();
}

void FacetButtonWidget::setUseMaskColor(bool use)
{
    d->guarded([&] { d->m_button->setUseMaskColor(use); });
}

bool FacetButtonWidget::UseGreyscale() const
{
    return d->m_button->UseGreyscale();
}

void FacetButtonWidget::setUseGreyscale(bool use)
{
    d->guarded([&] { d->m_button->setUseGreyscale(use); });
}

FacetButtonWidget::Effect FacetButtonWidget::SpecialEffect() const
{
    return static_cast<Effect>(d->m_button->SpecialEffect());
}

void FacetButtonWidget::setSpecialEffect(Effect effect)
{
    d->guarded([&] { d->m_button->setSpecialEffect(effect); });
}

bool FacetButtonWidget::CheckBoxBehaviour() const
{
    return d->m_button->CheckBoxBehaviour();
}

void FacetButtonWidget::setCheckBoxBehaviour(bool checkBox)
{
    d->guarded([&] { d->m_button->setCheckBoxBehaviour(checkBox); });
}

bool FacetButtonWidget::Value() const
{
    return d->m_button->Value();
}

void FacetButtonWidget::setValue(bool value)
{
    d->guarded([&] { d->m_button->setValue(value); });
}

// Asked of the class, not of this button, so it needs no private data and is the same for every
// instance.
QString FacetButtonWidget::Version() const
{
    return fromUtf8(button::FacetButton::Version());
}

} // namespace facet
