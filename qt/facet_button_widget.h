#pragma once

#include "button/model/button_state.h"
#include "platform/surface.h"
#include "qt/widget_button_host.h"

#include <QFont>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace button {
class ButtonInput;
class ButtonPainter;
class FacetButton;
} // namespace button

namespace platform {
class PropertyStore;
}

namespace qtui {

// A QWidget that hosts one FacetButton: it owns the button, its painter and
// its persistent surface, presents the surface in paintEvent, installs the
// button's shape as its mask and turns Qt's events into the button's input
// notifications. The nine events are signals whose arguments are references
// a directly connected slot may change; the button's properties are
// Q_PROPERTYs, the enum-like ones Q_ENUMs. X and Y are in pixels, the
// control's own unit.
class FacetButtonWidget : public QWidget, private HostedWidget {
    Q_OBJECT
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(ButtonStyle ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setButtonEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setButtonFont)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(Scheme ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(PointerShape MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QString MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(quint32 hwnd READ hwnd)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel)
    Q_PROPERTY(QString PictureNormal READ PictureNormal WRITE setPictureNormal)
    Q_PROPERTY(QString PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(PicturePlace PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale)
    Q_PROPERTY(Effect SpecialEffect READ SpecialEffect WRITE setSpecialEffect)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(QString Version READ Version)
    // The container's ambient properties.
    Q_PROPERTY(bool displayAsDefault READ displayAsDefault WRITE setDisplayAsDefault)
    Q_PROPERTY(bool userMode READ userMode WRITE setUserMode)

public:
    // ButtonType: the drawing styles.
    enum ButtonStyle : std::int32_t {
        StyleOutlinedBevel = button::StyleOutlinedBevel,
        StyleDoubleBevel = button::StyleDoubleBevel,
        StyleRoundedGradient = button::StyleRoundedGradient,
        StyleRoundedBevel = button::StyleRoundedBevel,
        StyleEtched = button::StyleEtched,
        StyleLightBevel = button::StyleLightBevel,
        StyleThinRaised = button::StyleThinRaised,
        StyleHoverThin = button::StyleHoverThin,
        StyleHoverHighlight = button::StyleHoverHighlight,
        StylePictureOnly = button::StylePictureOnly,
        StyleTransparent = button::StyleTransparent,
        StyleHoverBevel = button::StyleHoverBevel,
        StyleOval = button::StyleOval,
        StyleFramedGradient = button::StyleFramedGradient,
    };
    Q_ENUM(ButtonStyle)
    // ColorScheme: where the colours come from; any other value is SchemeSystem.
    enum Scheme : std::int32_t {
        SchemeSystem = button::SchemeSystem,
        SchemeCustom = button::SchemeCustom,
        SchemeClassic = button::SchemeClassic,
        SchemeParent = button::SchemeParent,
    };
    Q_ENUM(Scheme)
    // PicturePosition: where the picture sits against the caption.
    enum PicturePlace : std::int32_t {
        PicLeftOfCaption = button::PicLeftOfCaption,
        PicRightOfCaption = button::PicRightOfCaption,
        PicAboveCaption = button::PicAboveCaption,
        PicBelowCaption = button::PicBelowCaption,
        PicBehindCaption = button::PicBehindCaption,
    };
    Q_ENUM(PicturePlace)
    // SpecialEffect: the caption's look; values above 3 draw as EffectShadowed.
    enum Effect : std::int32_t {
        EffectNone = button::EffectNone,
        EffectEmbossed = button::EffectEmbossed,
        EffectEngraved = button::EffectEngraved,
        EffectShadowed = button::EffectShadowed,
    };
    Q_ENUM(Effect)
    // MousePointer: the pointer shape numbers; PointerCustom shows MouseIcon.
    enum PointerShape : std::int32_t {
        PointerDefault = 0,
        PointerArrow = 1,
        PointerCross = 2,
        PointerIBeam = 3,
        PointerIcon = 4,
        PointerSize = 5,
        PointerSizeNESW = 6,
        PointerSizeNS = 7,
        PointerSizeNWSE = 8,
        PointerSizeWE = 9,
        PointerUpArrow = 10,
        PointerHourglass = 11,
        PointerNoDrop = 12,
        PointerArrowHourglass = 13,
        PointerArrowQuestion = 14,
        PointerSizeAll = 15,
        PointerCustom = 99,
    };
    Q_ENUM(PointerShape)

    // A new instance, initialised with the button's defaults; objectName()
    // (set by the second form) becomes its caption.
    explicit FacetButtonWidget(QWidget* parent = nullptr);
    FacetButtonWidget(const QString& name, QWidget* parent);
    // An instance loaded from its stored properties. Throws what loading
    // throws (platform::StoreError for stored data that does not convert).
    FacetButtonWidget(const QString& name, const platform::PropertyStore& store, QWidget* parent);
    ~FacetButtonWidget() override;

    button::FacetButton& button() { return *m_button; }
    button::ButtonInput& input() { return *m_input; }
    // What the last redraws left: the button's pixels, corners the mask hides
    // included.
    const platform::Surface& surface() const { return m_host->surface(); }
    QImage image() const;
    // The hover timer, OverTimer.
    const QTimer& overTimer() const { return m_overTimer; }

    // Loads the stored properties; a shown button is then laid out, shaped
    // and drawn again as at its first show.
    void readProperties(const platform::PropertyStore& store);
    void writeProperties(platform::PropertyStore& store);
    // Replaces the drawing (the real painter by default); not owned.
    void setPainter(button::ButtonPainter* painter);

    QSize sizeHint() const override;

    // Properties; a failing write is reported by handlerFailed.
    quint32 BackColor() const;
    void setBackColor(quint32 color);
    quint32 BackOver() const;
    void setBackOver(quint32 color);
    quint32 ForeColor() const;
    void setForeColor(quint32 color);
    quint32 ForeOver() const;
    void setForeOver(quint32 color);
    quint32 MaskColor() const;
    void setMaskColor(quint32 color);
    ButtonStyle ButtonType() const;
    void setButtonType(ButtonStyle type);
    QString Caption() const;
    void setCaption(const QString& caption);
    bool Enabled() const;
    void setButtonEnabled(bool enabled);
    QFont Font() const;
    void setButtonFont(const QFont& font);
    bool FontBold() const;
    void setFontBold(bool bold);
    bool FontItalic() const;
    void setFontItalic(bool italic);
    bool FontUnderline() const;
    void setFontUnderline(bool underline);
    int FontSize() const;
    void setFontSize(int size);
    QString FontName() const;
    void setFontName(const QString& name);
    Scheme ColorScheme() const;
    void setColorScheme(Scheme scheme);
    bool ShowFocusRect() const;
    void setShowFocusRect(bool show);
    PointerShape MousePointer() const;
    void setMousePointer(PointerShape shape);
    // Pictures as their references ("file:PATH", "res:NAME"); empty for none.
    QString MouseIcon() const;
    void setMouseIcon(const QString& reference);
    bool HandPointer() const;
    void setHandPointer(bool hand);
    quint32 hwnd() const;
    bool SoftBevel() const;
    void setSoftBevel(bool soft);
    QString PictureNormal() const;
    void setPictureNormal(const QString& reference);
    QString PictureOver() const;
    void setPictureOver(const QString& reference);
    PicturePlace PicturePosition() const;
    void setPicturePosition(PicturePlace position);
    bool UseMaskColor() const;
    void setUseMaskColor(bool use);
    bool UseGreyscale() const;
    void setUseGreyscale(bool use);
    Effect SpecialEffect() const;
    void setSpecialEffect(Effect effect);
    bool CheckBoxBehaviour() const;
    void setCheckBoxBehaviour(bool checkBox);
    bool Value() const;
    void setValue(bool value);
    QString Version() const;

    // Shown as the container's default button; a change is an ambient change.
    bool displayAsDefault() const { return m_displayAsDefault; }
    void setDisplayAsDefault(bool asDefault);
    // False in a form designer; a change is an ambient change.
    bool userMode() const { return m_userMode; }
    void setUserMode(bool userMode);

signals:
    void Click();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void KeyPress(qint16& KeyAscii);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseOver();
    void MouseOut();
    // A stored property changed; `key` is its storage key ("BCOL", "TX").
    void propertyChanged(const QString& key);
    // A handler or property write failed and ended early.
    void handlerFailed(const QString& message);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // HostedWidget
    QWidget& widget() override { return *this; }
    bool ambientUserMode() const override { return m_userMode; }
    bool ambientDisplayAsDefault() const override { return m_displayAsDefault; }
    void setOverTimerRunning(bool running) override;
    void moveFocus(bool next) override;
    void raise(button::ButtonEventId id, button::ButtonEventArgs& args) override;
    void storedPropertyChanged(std::string_view key) override;

    void construct();
    // Runs a handler or property write; a failure becomes handlerFailed.
    void guarded(const std::function<void()>& step);
    void ambientChanged();
    bool hitsShape(const QPointF& position) const;

    std::unique_ptr<WidgetButtonHost> m_host;
    std::unique_ptr<button::ButtonPainter> m_realPainter;
    std::unique_ptr<button::FacetButton> m_button;
    std::unique_ptr<button::ButtonInput> m_input;
    QTimer m_overTimer;
    bool m_displayAsDefault = false;
    bool m_userMode = true;
    bool m_ready = false;
    // A press on the widget arms the click notification of its release.
    Qt::MouseButton m_clickButton = Qt::NoButton;
    // Whether a move followed the pointer's last arrival on the widget.
    bool m_movedSinceEnter = false;
};

} // namespace qtui
