#include "qt/facet_button_widget.h"

#include "button/model/facet_button.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"
#include "qt/qt_picture_loader.h"

// The Q_PROPERTY accessors: each forwards to the button's property of the
// same name, with Qt's types at the boundary.
namespace qtui {
namespace {

QString fromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

QString referenceOf(const platform::PictureRef& picture)
{
    return picture ? fromUtf8(picture->source) : QString();
}

platform::PictureRef load(const QString& reference)
{
    if (reference.isEmpty()) {
        return nullptr;
    }
    static const QtPictureLoader loader;
    return loader.load(reference.toStdString());
}

} // namespace

quint32 FacetButtonWidget::BackColor() const
{
    return m_button->BackColor();
}

void FacetButtonWidget::setBackColor(quint32 color)
{
    guarded([&] { m_button->setBackColor(color); });
}

quint32 FacetButtonWidget::BackOver() const
{
    return m_button->BackOver();
}

void FacetButtonWidget::setBackOver(quint32 color)
{
    guarded([&] { m_button->setBackOver(color); });
}

quint32 FacetButtonWidget::ForeColor() const
{
    return m_button->ForeColor();
}

void FacetButtonWidget::setForeColor(quint32 color)
{
    guarded([&] { m_button->setForeColor(color); });
}

quint32 FacetButtonWidget::ForeOver() const
{
    return m_button->ForeOver();
}

void FacetButtonWidget::setForeOver(quint32 color)
{
    guarded([&] { m_button->setForeOver(color); });
}

quint32 FacetButtonWidget::MaskColor() const
{
    return m_button->MaskColor();
}

void FacetButtonWidget::setMaskColor(quint32 color)
{
    guarded([&] { m_button->setMaskColor(color); });
}

FacetButtonWidget::ButtonStyle FacetButtonWidget::ButtonType() const
{
    return static_cast<ButtonStyle>(m_button->ButtonType());
}

void FacetButtonWidget::setButtonType(ButtonStyle type)
{
    guarded([&] { m_button->setButtonType(type); });
}

QString FacetButtonWidget::Caption() const
{
    return fromUtf8(m_button->Caption());
}

void FacetButtonWidget::setCaption(const QString& caption)
{
    guarded([&] { m_button->setCaption(caption.toStdString()); });
}

bool FacetButtonWidget::Enabled() const
{
    return m_button->Enabled();
}

void FacetButtonWidget::setButtonEnabled(bool enabled)
{
    guarded([&] { m_button->setEnabled(enabled); });
}

QFont FacetButtonWidget::Font() const
{
    return m_host->qtFont().qfont();
}

void FacetButtonWidget::setButtonFont(const QFont& font)
{
    guarded([&] { m_button->setFont(fontDescriptionOf(font)); });
}

bool FacetButtonWidget::FontBold() const
{
    return m_host->qtFont().fontSpec().bold;
}

void FacetButtonWidget::setFontBold(bool bold)
{
    guarded([&] { m_button->setFontBold(bold); });
}

bool FacetButtonWidget::FontItalic() const
{
    return m_host->qtFont().fontSpec().italic;
}

void FacetButtonWidget::setFontItalic(bool italic)
{
    guarded([&] { m_button->setFontItalic(italic); });
}

bool FacetButtonWidget::FontUnderline() const
{
    return m_host->qtFont().fontSpec().underline;
}

void FacetButtonWidget::setFontUnderline(bool underline)
{
    guarded([&] { m_button->setFontUnderline(underline); });
}

int FacetButtonWidget::FontSize() const
{
    return m_button->FontSize();
}

void FacetButtonWidget::setFontSize(int size)
{
    guarded([&] { m_button->setFontSize(static_cast<std::int16_t>(size)); });
}

QString FacetButtonWidget::FontName() const
{
    return fromUtf8(m_host->qtFont().fontSpec().face);
}

void FacetButtonWidget::setFontName(const QString& name)
{
    guarded([&] { m_button->setFontName(name.toStdString()); });
}

FacetButtonWidget::Scheme FacetButtonWidget::ColorScheme() const
{
    return static_cast<Scheme>(m_button->ColorScheme());
}

void FacetButtonWidget::setColorScheme(Scheme scheme)
{
    guarded([&] { m_button->setColorScheme(scheme); });
}

bool FacetButtonWidget::ShowFocusRect() const
{
    return m_button->ShowFocusRect();
}

void FacetButtonWidget::setShowFocusRect(bool show)
{
    guarded([&] { m_button->setShowFocusRect(show); });
}

FacetButtonWidget::PointerShape FacetButtonWidget::MousePointer() const
{
    return static_cast<PointerShape>(m_host->pointerShape());
}

void FacetButtonWidget::setMousePointer(PointerShape shape)
{
    guarded([&] { m_button->setMousePointer(shape); });
}

QString FacetButtonWidget::MouseIcon() const
{
    return referenceOf(m_host->icon());
}

void FacetButtonWidget::setMouseIcon(const QString& reference)
{
    guarded([&] { m_button->setMouseIcon(load(reference)); });
}

bool FacetButtonWidget::HandPointer() const
{
    return m_button->HandPointer();
}

void FacetButtonWidget::setHandPointer(bool hand)
{
    guarded([&] { m_button->setHandPointer(hand); });
}

quint32 FacetButtonWidget::hwnd() const
{
    return WidgetButtonHost::handleOf(const_cast<FacetButtonWidget*>(this));
}

bool FacetButtonWidget::SoftBevel() const
{
    return m_button->SoftBevel();
}

void FacetButtonWidget::setSoftBevel(bool soft)
{
    guarded([&] { m_button->setSoftBevel(soft); });
}

QString FacetButtonWidget::PictureNormal() const
{
    return referenceOf(m_button->PictureNormal());
}

void FacetButtonWidget::setPictureNormal(const QString& reference)
{
    guarded([&] { m_button->setPictureNormal(load(reference)); });
}

QString FacetButtonWidget::PictureOver() const
{
    return referenceOf(m_button->PictureOver());
}

void FacetButtonWidget::setPictureOver(const QString& reference)
{
    guarded([&] { m_button->setPictureOver(load(reference)); });
}

FacetButtonWidget::PicturePlace FacetButtonWidget::PicturePosition() const
{
    return static_cast<PicturePlace>(m_button->PicturePosition());
}

void FacetButtonWidget::setPicturePosition(PicturePlace position)
{
    guarded([&] { m_button->setPicturePosition(position); });
}

bool FacetButtonWidget::UseMaskColor() const
{
    return m_button->UseMaskColor();
}

void FacetButtonWidget::setUseMaskColor(bool use)
{
    guarded([&] { m_button->setUseMaskColor(use); });
}

bool FacetButtonWidget::UseGreyscale() const
{
    return m_button->UseGreyscale();
}

void FacetButtonWidget::setUseGreyscale(bool use)
{
    guarded([&] { m_button->setUseGreyscale(use); });
}

FacetButtonWidget::Effect FacetButtonWidget::SpecialEffect() const
{
    return static_cast<Effect>(m_button->SpecialEffect());
}

void FacetButtonWidget::setSpecialEffect(Effect effect)
{
    guarded([&] { m_button->setSpecialEffect(effect); });
}

bool FacetButtonWidget::CheckBoxBehaviour() const
{
    return m_button->CheckBoxBehaviour();
}

void FacetButtonWidget::setCheckBoxBehaviour(bool checkBox)
{
    guarded([&] { m_button->setCheckBoxBehaviour(checkBox); });
}

bool FacetButtonWidget::Value() const
{
    return m_button->Value();
}

void FacetButtonWidget::setValue(bool value)
{
    guarded([&] { m_button->setValue(value); });
}

QString FacetButtonWidget::Version() const
{
    return fromUtf8(button::FacetButton::Version());
}

} // namespace qtui
