#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

// Marks what the FacetButton library offers to the programs that link it.
#if defined(FACET_BUTTON_BUILDING_SHARED)
#define FACET_BUTTON_EXPORT Q_DECL_EXPORT
#elif defined(FACET_BUTTON_SHARED)
#define FACET_BUTTON_EXPORT Q_DECL_IMPORT
#else
#define FACET_BUTTON_EXPORT
#endif

/// The FacetButton library: one widget, FacetButtonWidget.
namespace facet {

/**
 * \brief A self-drawn push or toggle button in fourteen styles.
 *
 * \code
 * #include <FacetButton/FacetButtonWidget>
 *
 * auto* ok = new facet::FacetButtonWidget(QStringLiteral("ok"), window);
 * ok->setText(QStringLiteral("&OK"));
 * ok->setButtonType(facet::FacetButtonWidget::StyleRoundedGradient);
 * QObject::connect(ok, &facet::FacetButtonWidget::clicked, window, &QWidget::close);
 * \endcode
 *
 * Link the CMake target \c FacetButton::Widgets (\c find_package(FacetButton)).
 *
 * \headerfile facet_button_widget.h <FacetButton/FacetButtonWidget>
 *
 * Two vocabularies over one state. The button's own properties (BackColor,
 * Caption, CheckBoxBehaviour, Value, ...) and its nine events (Click,
 * MouseDown, ...; their arguments are references a directly connected slot
 * may change, X and Y in pixels) are as the button defines them. Beside them
 * is the API of Qt's buttons: text is Caption, checkable is
 * CheckBoxBehaviour, checked is Value, icon sets PictureNormal, shortcut is
 * the access key, and clicked(bool), pressed(), released() and toggled(bool)
 * come with the button's own events. Every property notifies its change. The
 * caption's font is Font (with FontBold, FontSize, ...); QWidget's font is the
 * container's, which a new button starts from.
 *
 * The button keeps no pixels of its own: it draws into one surface all
 * buttons of the program share and keeps the record of its last drawing.
 *
 * Why QWidget and not QAbstractButton: QAbstractButton keeps its own text,
 * checked state, icon and shortcut behind non-virtual setters, so a call
 * through a QAbstractButton pointer would change what it stores and leave the
 * button's Caption, Value and access key behind; and its press, release and
 * key handling would replace the button's own rules (only a left click
 * clicks, Space clicks on release). The cost: a FacetButtonWidget cannot join
 * a QButtonGroup.
 */
class FACET_BUTTON_EXPORT FacetButtonWidget : public QWidget {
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
    /// ButtonType: the drawing styles.
    enum ButtonStyle : std::int32_t {
        StyleOutlinedBevel = 1,
        StyleDoubleBevel = 2,
        StyleRoundedGradient = 3,
        StyleRoundedBevel = 4,
        StyleEtched = 5,
        StyleLightBevel = 6,
        StyleThinRaised = 7,
        StyleHoverThin = 8,
        StyleHoverHighlight = 9,
        StylePictureOnly = 10,
        StyleTransparent = 11,
        StyleHoverBevel = 12,
        StyleOval = 13,
        StyleFramedGradient = 14,
    };
    Q_ENUM(ButtonStyle)
    /// ColorScheme: where the colours come from; any other value is SchemeSystem.
    enum Scheme : std::int32_t {
        SchemeSystem = 1,
        SchemeCustom = 2,
        SchemeClassic = 3,
        SchemeParent = 4,
    };
    Q_ENUM(Scheme)
    /// PicturePosition: where the picture sits against the caption.
    enum PicturePlace : std::int32_t {
        PicLeftOfCaption = 0,
        PicRightOfCaption = 1,
        PicAboveCaption = 2,
        PicBelowCaption = 3,
        PicBehindCaption = 4,
    };
    Q_ENUM(PicturePlace)
    /// SpecialEffect: the caption's look; values above 3 draw as EffectShadowed.
    enum Effect : std::int32_t {
        EffectNone = 0,
        EffectEmbossed = 1,
        EffectEngraved = 2,
        EffectShadowed = 3,
    };
    Q_ENUM(Effect)
    /// MousePointer: the pointer shape numbers; PointerCustom shows MouseIcon.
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

    /// A new button with the defaults: StyleDoubleBevel, the system colours,
    /// the container's font, 100 x 30 pixels.
    explicit FacetButtonWidget(QWidget* parent = nullptr);
    /// A new button whose objectName() \a name is also its first caption.
    FacetButtonWidget(const QString& name, QWidget* parent);
    ~FacetButtonWidget() override;

    /// What the last drawing drew, corners the mask hides included, at the
    /// screen's device pixels.
    QImage image() const;

    QSize sizeHint() const override;

    /// \name Qt's button API
    ///@{
    QString text() const { return Caption(); }
    void setText(const QString& text) { setCaption(text); }
    /// The icon last set, drawn at iconSize into PictureNormal; a picture set
    /// another way reads back as an icon of that picture.
    QIcon icon() const;
    void setIcon(const QIcon& icon);
    QSize iconSize() const;
    void setIconSize(const QSize& size);
    bool isCheckable() const { return CheckBoxBehaviour(); }
    void setCheckable(bool checkable) { setCheckBoxBehaviour(checkable); }
    /// Value, kept even while the button is not checkable, as the button keeps it.
    bool isChecked() const { return Value(); }
    /// Drawn pushed by a held mouse button or Space.
    bool isDown() const;
    /// While the left button or Space holds the button down, it clicks after
    /// autoRepeatDelay and then every autoRepeatInterval milliseconds, and once
    /// more on the release. Not for a checkable button: it would flip at that
    /// rate, so there autoRepeat has no effect.
    bool autoRepeat() const;
    void setAutoRepeat(bool on);
    int autoRepeatDelay() const;
    void setAutoRepeatDelay(int milliseconds);
    int autoRepeatInterval() const;
    void setAutoRepeatInterval(int milliseconds);
    /// The access key: Alt and the "&" letter of the caption, set again by
    /// every caption write; another key sequence replaces it until then.
    QKeySequence shortcut() const;
    void setShortcut(const QKeySequence& key);
    ///@}

    /// \name The button's properties
    /// A failing write is reported by handlerFailed(). Colours read as the
    /// button draws them (a system colour through the palette); a QColor
    /// writes a plain colour, a quint32 an OLE colour (0x00BBGGRR, or
    /// 0x80000000 | index for a system colour); reset gives back the default,
    /// a system colour.
    ///@{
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
    /// The drawing style; a change lays the button out, shapes and draws it again.
    ButtonStyle ButtonType() const;
    void setButtonType(ButtonStyle type);
    /// The caption; an "&" marks the access key's letter (see shortcut()).
    QString Caption() const;
    void setCaption(const QString& caption);
    /// Whether the button takes input and is drawn enabled; QWidget::setEnabled
    /// sets it too.
    bool Enabled() const;
    void setButtonEnabled(bool enabled);
    /// The caption's font, apart from QWidget::font().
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
    /// Where the palette comes from: the system, the four colours, a fixed
    /// classic look or the parent widget.
    Scheme ColorScheme() const;
    void setColorScheme(Scheme scheme);
    /// Whether a focused button shows its focus mark.
    bool ShowFocusRect() const;
    void setShowFocusRect(bool show);
    PointerShape MousePointer() const;
    void setMousePointer(PointerShape shape);
    /// Pictures: the properties are QPixmaps; MouseIcon(), PictureNormal() and
    /// PictureOver() give the reference the stored data keeps ("file:PATH",
    /// "res:NAME"; empty for none or for a picture set as a pixmap), and the
    /// QString setters load one.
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
    /// A toggle: a click flips Value, and the button is drawn pushed while
    /// Value is true.
    bool CheckBoxBehaviour() const;
    void setCheckBoxBehaviour(bool checkBox);
    /// The toggle state; toggled() follows each change.
    bool Value() const;
    void setValue(bool value);
    /// The button's version text, "2.0.6 B" whatever the library's version.
    QString Version() const;
    ///@}

    /// \name The container's ambient properties
    ///@{
    /// Shown as the container's default button; a change is an ambient change.
    bool displayAsDefault() const;
    void setDisplayAsDefault(bool asDefault);
    /// False in a form designer; a change is an ambient change.
    bool userMode() const;
    void setUserMode(bool userMode);
    ///@}

public slots:
    /// A click as the access key gives it: toggles a checkable button, draws,
    /// raises Click and clicked. Nothing while the button is disabled.
    void click();
    void toggle() { setChecked(!isChecked()); }
    void setChecked(bool checked) { setValue(checked); }

signals:
    /// \name The button's events
    /// Raised as the button defines them; the arguments are references a
    /// directly connected slot may change, X and Y in pixels.
    ///@{
    /// A click: the left button released over the button, Space released,
    /// the access key, or click().
    void Click();
    void MouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseMove(qint16& Button, qint16& Shift, float& X, float& Y);
    void MouseUp(qint16& Button, qint16& Shift, float& X, float& Y);
    void KeyPress(qint16& KeyAscii);
    void KeyDown(qint16& KeyCode, qint16& Shift);
    void KeyUp(qint16& KeyCode, qint16& Shift);
    /// The pointer came over the button.
    void MouseOver();
    /// The pointer left the button.
    void MouseOut();
    ///@}

    /// \name Qt's button signals
    /// clicked follows every Click, with the checked state of a checkable
    /// button (false otherwise); pressed and released frame a press of the
    /// left button or Space; toggled follows every change of Value.
    ///@{
    void clicked(bool checked = false);
    void pressed();
    void released();
    void toggled(bool checked);
    ///@}

    /// A stored property changed; `key` is its storage key ("BCOL", "TX").
    void propertyChanged(const QString& key);
    /// A handler or property write failed and ended early.
    void handlerFailed(const QString& message);

    /// \name Change notifications of the properties
    ///@{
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
    ///@}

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
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

public:
    /// The button's inside; only the library knows it.
    class Private;

private:
    friend class Private;
    // The constructors' one body: `load` fills the new button's properties,
    // InitProperties' defaults when it is empty.
    FacetButtonWidget(QWidget* parent, const QString* name,
                      const std::function<void(FacetButtonWidget&)>& load);

    const std::unique_ptr<Private> d;
};

} // namespace facet
