#pragma once

#include "button/model/button_state.h"
#include "platform/surface.h"
#include "qt/widget_button_host.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace button {
class ButtonInput;
class ButtonPainter;
class FacetButton;
} // namespace button

namespace platform {
class PropertyStore;
}

namespace qtui {

class ButtonDrawing;

// A QWidget that hosts one FacetButton: it owns the button and its drawing,
// presents the button's last drawing in paintEvent, installs the button's shape as
// its mask and turns Qt's events into the button's input notifications.
//
// Two vocabularies over one state. The button's own properties (BackColor,
// Caption, CheckBoxBehaviour, Value, ...) and its nine events (Click,
// MouseDown, ...; their arguments are references a directly connected slot
// may change, X and Y in pixels) are as the button defines them. Beside them
// is the API of Qt's buttons: text is Caption, checkable is
// CheckBoxBehaviour, checked is Value, icon sets PictureNormal, shortcut is
// the access key, and clicked(bool), pressed(), released() and toggled(bool)
// come with the button's own events. Every property notifies its change. The
// caption's font is Font (with FontBold, FontSize, ...), which the stored data
// keeps; QWidget's font is the container's, which a new button starts from.
//
// Why QWidget and not QAbstractButton: QAbstractButton keeps its own text,
// checked state, icon and shortcut behind non-virtual setters, so a call
// through a QAbstractButton pointer would change what it stores and leave the
// button's Caption, Value and access key behind; and its press, release and
// key handling would replace the button's own rules (only a left click
// clicks, Space clicks on release, the hover ends on a timer tick). The
// cost: a FacetButtonWidget cannot join a QButtonGroup.
class FacetButtonWidget : public QWidget, private HostedWidget {
    Q_OBJECT
    // Qt's button API.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QIcon icon READ icon WRITE setIcon NOTIFY PictureNormalChanged)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(bool checkable READ isCheckable WRITE setCheckable NOTIFY CheckBoxBehaviourChanged)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY toggled USER true)
    Q_PROPERTY(bool autoRepeat READ autoRepeat WRITE setAutoRepeat NOTIFY autoRepeatChanged)
    Q_PROPERTY(
        int autoRepeatDelay READ autoRepeatDelay WRITE setAutoRepeatDelay NOTIFY autoRepeatChanged)
    Q_PROPERTY(int autoRepeatInterval READ autoRepeatInterval WRITE setAutoRepeatInterval NOTIFY
                   autoRepeatChanged)
    Q_PROPERTY(QKeySequence shortcut READ shortcut WRITE setShortcut NOTIFY shortcutChanged)
    // The button's own properties.
    Q_PROPERTY(QColor BackColor READ BackColor WRITE setBackColor RESET resetBackColor NOTIFY
                   BackColorChanged)
    Q_PROPERTY(
        QColor BackOver READ BackOver WRITE setBackOver RESET resetBackOver NOTIFY BackOverChanged)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE setForeColor RESET resetForeColor NOTIFY
                   ForeColorChanged)
    Q_PROPERTY(
        QColor ForeOver READ ForeOver WRITE setForeOver RESET resetForeOver NOTIFY ForeOverChanged)
    Q_PROPERTY(QColor MaskColor READ MaskColor WRITE setMaskColor RESET resetMaskColor NOTIFY
                   MaskColorChanged)
    Q_PROPERTY(ButtonStyle ButtonType READ ButtonType WRITE setButtonType NOTIFY ButtonTypeChanged)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY textChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setButtonEnabled NOTIFY EnabledChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setButtonFont NOTIFY FontChanged)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold NOTIFY FontChanged)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic NOTIFY FontChanged)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline NOTIFY FontChanged)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize NOTIFY FontChanged)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName NOTIFY FontChanged)
    Q_PROPERTY(Scheme ColorScheme READ ColorScheme WRITE setColorScheme NOTIFY ColorSchemeChanged)
    Q_PROPERTY(
        bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect NOTIFY ShowFocusRectChanged)
    Q_PROPERTY(PointerShape MousePointer READ MousePointer WRITE setMousePointer NOTIFY
                   MousePointerChanged)
    Q_PROPERTY(QPixmap MouseIcon READ mouseIconPixmap WRITE setMouseIcon NOTIFY MouseIconChanged)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer NOTIFY HandPointerChanged)
    Q_PROPERTY(quint32 hwnd READ hwnd CONSTANT)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel NOTIFY SoftBevelChanged)
    Q_PROPERTY(QPixmap PictureNormal READ pictureNormalPixmap WRITE setPictureNormal NOTIFY
                   PictureNormalChanged)
    Q_PROPERTY(
        QPixmap PictureOver READ pictureOverPixmap WRITE setPictureOver NOTIFY PictureOverChanged)
    Q_PROPERTY(PicturePlace PicturePosition READ PicturePosition WRITE setPicturePosition NOTIFY
                   PicturePositionChanged)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor NOTIFY UseMaskColorChanged)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale NOTIFY UseGreyscaleChanged)
    Q_PROPERTY(
        Effect SpecialEffect READ SpecialEffect WRITE setSpecialEffect NOTIFY SpecialEffectChanged)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour NOTIFY
                   CheckBoxBehaviourChanged)
    Q_PROPERTY(bool Value READ Value WRITE setValue NOTIFY toggled)
    Q_PROPERTY(QString Version READ Version CONSTANT)
    // The container's ambient properties.
    Q_PROPERTY(bool displayAsDefault READ displayAsDefault WRITE setDisplayAsDefault NOTIFY
                   displayAsDefaultChanged)
    Q_PROPERTY(bool userMode READ userMode WRITE setUserMode NOTIFY userModeChanged)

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

    // The button itself, for its OLE colours (which can name a system
    // colour), picture references and methods. Its changes notify too.
    button::FacetButton& button() { return *m_button; }
    button::ButtonInput& input() { return *m_input; }
    // What the last redraw drew: the button's pixels, corners the mask hides
    // included, as the widget presents them. A copy: the button keeps no
    // pixels of its own between paints (see ButtonDrawing).
    platform::Surface surface() const;
    QImage image() const;
    // The hover timer, OverTimer.
    const QTimer& overTimer() const { return m_overTimer; }

    // Loads the stored properties; a shown button is then laid out, shaped
    // and drawn again as at its first show.
    void readProperties(const platform::PropertyStore& store);
    // Throws platform::StoreError for a picture that has no reference to
    // store (one set as a QPixmap or QIcon).
    void writeProperties(platform::PropertyStore& store);
    // Replaces the drawing (the real painter by default); not owned.
    void setPainter(button::ButtonPainter* painter);

    QSize sizeHint() const override;

    // Qt's button API.
    QString text() const { return Caption(); }
    void setText(const QString& text) { setCaption(text); }
    // The icon last set, drawn at iconSize into PictureNormal; a picture set
    // another way reads back as an icon of that picture.
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize& size);
    bool isCheckable() const { return CheckBoxBehaviour(); }
    void setCheckable(bool checkable) { setCheckBoxBehaviour(checkable); }
    // Value, kept even while the button is not checkable, as the button keeps it.
    bool isChecked() const { return Value(); }
    // Drawn pushed by a held mouse button or Space.
    bool isDown() const;
    // While the left button or Space holds the button down, it clicks after
    // autoRepeatDelay and then every autoRepeatInterval milliseconds, and once
    // more on the release. Not for a checkable button: it would flip at that
    // rate, so there autoRepeat has no effect.
    bool autoRepeat() const { return m_autoRepeat; }
    void setAutoRepeat(bool on);
    int autoRepeatDelay() const { return m_autoRepeatDelay; }
    void setAutoRepeatDelay(int milliseconds);
    int autoRepeatInterval() const { return m_autoRepeatInterval; }
    void setAutoRepeatInterval(int milliseconds);
    // The access key: Alt and the "&" letter of the caption, set again by
    // every caption write; another key sequence replaces it until then.
    QKeySequence shortcut() const { return m_host->shortcut(); }
    void setShortcut(const QKeySequence& key);

    // The button's properties; a failing write is reported by handlerFailed.
    // Colours read as the button draws them (a system colour through the
    // palette); a QColor writes a plain colour, a quint32 an OLE colour
    // (0x00BBGGRR, or 0x80000000 | index for a system colour); reset gives
    // back the default, a system colour.
    QColor BackColor() const;
    void setBackColor(const QColor& color);
    void setBackColor(quint32 oleColor);
    void resetBackColor();
    QColor BackOver() const;
    void setBackOver(const QColor& color);
    void setBackOver(quint32 oleColor);
    void resetBackOver();
    QColor ForeColor() const;
    void setForeColor(const QColor& color);
    void setForeColor(quint32 oleColor);
    void resetForeColor();
    QColor ForeOver() const;
    void setForeOver(const QColor& color);
    void setForeOver(quint32 oleColor);
    void resetForeOver();
    QColor MaskColor() const;
    void setMaskColor(const QColor& color);
    void setMaskColor(quint32 oleColor);
    void resetMaskColor();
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
    // Pictures: the properties are QPixmaps; MouseIcon(), PictureNormal() and
    // PictureOver() give the reference the stored data keeps ("file:PATH",
    // "res:NAME"; empty for none or for a picture set as a pixmap), and the
    // QString setters load one.
    QString MouseIcon() const;
    QPixmap mouseIconPixmap() const;
    void setMouseIcon(const QPixmap& picture);
    void setMouseIcon(const QString& reference);
    bool HandPointer() const;
    void setHandPointer(bool hand);
    quint32 hwnd() const;
    bool SoftBevel() const;
    void setSoftBevel(bool soft);
    QString PictureNormal() const;
    QPixmap pictureNormalPixmap() const;
    void setPictureNormal(const QPixmap& picture);
    void setPictureNormal(const QString& reference);
    QString PictureOver() const;
    QPixmap pictureOverPixmap() const;
    void setPictureOver(const QPixmap& picture);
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

public slots:
    // A click as the access key gives it: toggles a checkable button, draws,
    // raises Click and clicked. Nothing while the button is disabled.
    void click();
    void toggle() { setChecked(!isChecked()); }
    void setChecked(bool checked) { setValue(checked); }

signals:
    // The button's events.
    void Click();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void KeyPress(qint16& KeyAscii);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    void MouseOver();
    void MouseOut();
    // Qt's: clicked follows every Click, with the checked state of a
    // checkable button (false otherwise); pressed and released frame a press
    // of the left button or Space; toggled follows every change of Value.
    void clicked(bool checked = false);
    void pressed();
    void released();
    void toggled(bool checked);
    // A stored property changed; `key` is its storage key ("BCOL", "TX").
    void propertyChanged(const QString& key);
    // A handler or property write failed and ended early.
    void handlerFailed(const QString& message);

    // Change notifications of the properties.
    void textChanged(const QString& text);
    void PictureNormalChanged();
    void iconSizeChanged(const QSize& size);
    void CheckBoxBehaviourChanged(bool checkable);
    void autoRepeatChanged();
    void shortcutChanged(const QKeySequence& key);
    void BackColorChanged(const QColor& color);
    void BackOverChanged(const QColor& color);
    void ForeColorChanged(const QColor& color);
    void ForeOverChanged(const QColor& color);
    void MaskColorChanged(const QColor& color);
    void ButtonTypeChanged(ButtonStyle type);
    void EnabledChanged(bool enabled);
    void FontChanged();
    void ColorSchemeChanged(Scheme scheme);
    void ShowFocusRectChanged(bool show);
    void MousePointerChanged(PointerShape shape);
    void MouseIconChanged();
    void HandPointerChanged(bool hand);
    void SoftBevelChanged(bool soft);
    void PictureOverChanged();
    void PicturePositionChanged(PicturePlace position);
    void UseMaskColorChanged(bool use);
    void UseGreyscaleChanged(bool use);
    void SpecialEffectChanged(Effect effect);
    void displayAsDefaultChanged(bool asDefault);
    void userModeChanged(bool userMode);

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
    // What the change notifications compare: each property as last notified.
    struct Observed;

    // HostedWidget
    QWidget& widget() override { return *this; }
    bool ambientUserMode() const override { return m_userMode; }
    bool ambientDisplayAsDefault() const override { return m_displayAsDefault; }
    void setOverTimerRunning(bool running) override;
    void moveFocus(bool next) override;
    void raise(button::ButtonEventId id, button::ButtonEventArgs& args) override;
    void storedPropertyChanged(std::string_view key) override;

    void construct();
    // Construction is over: changes are notified from here on.
    void ready();
    // Sizes the surface to the widget at the screen's scale; whether it had to.
    bool fitSurface();
    // Runs a handler or property write; a failure becomes handlerFailed.
    // Changed properties are notified after it.
    void guarded(const std::function<void()>& step);
    void ambientChanged();
    bool hitsShape(const QPointF& position) const;
    Observed observe() const;
    // Emits the change notification of every property that changed since the
    // last call, and tells assistive technology.
    void notifyChanges();
    void beginPress();
    void endPress();
    void repeatClick();
    void applyIcon();

    std::unique_ptr<WidgetButtonHost> m_host;
    std::unique_ptr<ButtonDrawing> m_drawing;
    std::unique_ptr<button::FacetButton> m_button;
    std::unique_ptr<button::ButtonInput> m_input;
    QTimer m_overTimer;
    QTimer m_repeatTimer;
    std::unique_ptr<Observed> m_observed;
    QIcon m_icon;
    // The picture m_icon became; PictureNormal set another way drops m_icon.
    platform::PictureRef m_iconPicture;
    QSize m_iconSize;
    int m_autoRepeatDelay = 300;
    int m_autoRepeatInterval = 100;
    bool m_autoRepeat = false;
    bool m_displayAsDefault = false;
    bool m_userMode = true;
    bool m_ready = false;
    // Between pressed() and released().
    bool m_down = false;
    // A press on the widget arms the click notification of its release.
    Qt::MouseButton m_clickButton = Qt::NoButton;
    // Whether a move followed the pointer's last arrival on the widget.
    bool m_movedSinceEnter = false;
};

} // namespace qtui
