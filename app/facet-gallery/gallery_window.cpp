/*
 * Lays out one button per style on a checkered wall, beside a panel of controls and above an event
 * log. A change made in the panel travels through forEach to all the buttons. The other way,
 * m_refreshers holds one function per control that copies a button's setting into it, and
 * showSettingsOf runs them with the controls' signals blocked so that nothing is written back.
 * Clicking a button logs the event and makes it the selected one, which is the source for the
 * controls and the target of saving and loading. The wall, panel and log must exist before the
 * first selection.
 */
#include "app/facet-gallery/gallery_window.h"

#include "app/facet-gallery/gallery_look.h"
#include "app/facet-tools/whole_file.h"
#include "button/model/facet_button.h"
#include "button/model/stored_values.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

namespace facet_gallery {
namespace {

using qtui::FacetButtonWidget;

// Both the text and the item data of the entry that opens a file dialog, so the handler can
// recognise the entry by its data.
constexpr const char* kOtherFile = "PNG file...";

// Draws a 16-pixel icon for a colour whose low byte is red, then green, then blue: 0xBECED6 shows
// as red 214, green 206, blue 190.
QIcon swatch(quint32 oleColour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    if ((oleColour & 0x80000000u) != 0) {
        // A system-colour reference: its index, not a colour.
        p.drawText(pixmap.rect(), Qt::AlignCenter, "S");
    } else {
        p.setBrush(QColor(oleColour & 0xFF, (oleColour >> 8) & 0xFF, (oleColour >> 16) & 0xFF));
    }
    // The one-pixel outline of a 15 by 15 rectangle reaches pixel 15, the last of the pixmap. In
    // the system-colour case no brush is set, so the rectangle stays hollow and the letter remains
    // visible.
    p.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Adds a switch that writes every button and shows the selected one. The
// adder itself lives only while the panel is built.
class ControlAdder {
public:
    // The refresher list is held by reference and must belong to something that outlives the
    // adder, here the window. The forEach function is copied, because the connections need it long
    // after the adder is gone.
    ControlAdder(QFormLayout* form, QList<std::function<void(FacetButtonWidget&)>>& refreshers,
                 std::function<void(const std::function<void(FacetButtonWidget&)>&)> forEach)
        : m_form(form), m_refreshers(refreshers), m_forEach(std::move(forEach))
    {
    }

    // Ties a check box to a setting in both directions: toggling it calls write on each button,
    // and its refresher calls read on the button being shown.
    QCheckBox* toggle(const char* name, const QString& text,
                      std::function<bool(FacetButtonWidget&)> read,
                      std::function<void(FacetButtonWidget&, bool)> write)
    {
        auto* box = new QCheckBox(text);
        box->setObjectName(name);
        // Everything the handler needs is captured by value; capturing this would leave it
        // pointing at an adder that no longer exists when the user clicks.
        QObject::connect(box, &QCheckBox::toggled, box, [forEach = m_forEach, write](bool on) {
            forEach([&](FacetButtonWidget& b) { write(b, on); });
        });
        // setChecked emits toggled when the state changes, which would copy one button's setting
        // to all the others. The refreshers therefore have to run under the blockers of
        // showSettingsOf.
        m_refreshers << [box, read](FacetButtonWidget& b) { box->setChecked(read(b)); };
        m_form->addRow(box);
        return box;
    }

    // Item i stands for values[i].
    QComboBox* choice(const char* name, const QString& label, const QStringList& items,
                      const QList<int>& values, std::function<int(FacetButtonWidget&)> read,
                      std::function<void(FacetButtonWidget&, int)> write)
    {
        auto* box = new QComboBox;
        box->setObjectName(name);
        box->addItems(items);
        QObject::connect(box, &QComboBox::currentIndexChanged, box,
                         [forEach = m_forEach, values, write](int i) {
                             // A combo box reports index -1 when nothing is selected; that must
                             // not reach the value list or the buttons.
                             if (i >= 0 && i < values.size()) {
                                 forEach([&](FacetButtonWidget& b) { write(b, values[i]); });
                             }
                         });
        m_refreshers << [box, values, read](FacetButtonWidget& b) {
            // With values 1 to 4, a setting of 3 selects index 2. A value that is not in the list
            // gives -1, which leaves the box without a selection.
            box->setCurrentIndex(static_cast<int>(values.indexOf(read(b))));
        };
        m_form->addRow(label, box);
        return box;
    }

private:
    QFormLayout* m_form;
    QList<std::function<void(FacetButtonWidget&)>>& m_refreshers;
    std::function<void(const std::function<void(FacetButtonWidget&)>&)> m_forEach;
};

} // namespace

// The application's palette is copied before anything can switch it to dark, so that setDark and
// the destructor have the starting one to return to.
GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent), m_lightPalette(QApplication::palette())
{
    setWindowTitle("FacetButton gallery");
    auto* top = new QHBoxLayout;
    top->addWidget(buildWall());
    top->addWidget(buildControls());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildLog(), 1);
    // Index 2 is the button of style 3. This comes last because select writes the label made by
    // buildControls and runs the refreshers, and because showSettingsOf finds the controls only
    // once the layouts have made them children of this window.
    select(m_buttons.value(2));
}

GalleryWindow::~GalleryWindow()
{
    // The palette is the application's: leave it as the gallery found it.
    if (m_dark) {
        QApplication::setPalette(m_lightPalette);
    }
}

// Switches the application's palette, the wall and the palette box together, whether the call
// comes from the box or from outside.
void GalleryWindow::setDark(bool dark)
{
    m_dark = dark;
    QApplication::setPalette(dark ? DarkPalette() : m_lightPalette);
    // The wall carries a brush of its own, so the application's palette does not replace it.
    // Changing a copy of the wall's palette keeps its other roles.
    QPalette wall = m_wall->palette();
    wall.setBrush(QPalette::Window, CheckerBrush(dark));
    m_wall->setPalette(wall);
    // The see-through style keeps a copy of the wall under it, taken before the wall changed.
    copyWallAgain();
    // Without the blocker, moving the box to the new index would call setDark a second time.
    const QSignalBlocker quiet(m_paletteChoice);
    m_paletteChoice->setCurrentIndex(dark ? 1 : 0);
}

void GalleryWindow::copyWallAgain()
{
    for (FacetButtonWidget* b : m_buttons) {
        // The button's present type decides, not its place in the list, because loading settings
        // can give a button another style.
        if (b->ButtonType() == FacetButtonWidget::StyleTransparent) {
            qtui::buttonOf(*b).Refresh();
        }
    }
}

// The number is cast without a check, so callers pass one of the scheme values 1 to 4.
void GalleryWindow::setColorSchemeOfAll(int scheme)
{
    forEach([scheme](FacetButtonWidget& b) {
        b.setColorScheme(static_cast<FacetButtonWidget::Scheme>(scheme));
    });
    // forEach changes the buttons only; this brings the colour scheme box in line with them.
    showSettingsOf(*m_selected);
}

void GalleryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The see-through button copied its parent at its own show, before the
    // layout had put it in its place; once laid out it copies again.
    QTimer::singleShot(0, this, [this] { copyWallAgain(); });
}

// Builds the grid of buttons, fills m_buttons in style order and connects each button to the log.
QWidget* GalleryWindow::buildWall()
{
    // A child of the window from the start: a layout measured while its widget is a window of its
    // own takes a window's margins, and the see-through button's copy of the wall measures it.
    auto* wall = new QWidget(this);
    m_wall = wall;
    wall->setObjectName("styleWall");
    // A plain child widget does not paint its palette's Window brush unless this is on, and the
    // checkerboard would not appear.
    wall->setAutoFillBackground(true);
    QPalette palette = wall->palette();
    palette.setBrush(QPalette::Window, CheckerBrush());
    wall->setPalette(palette);
    auto* grid = new QGridLayout(wall);
    for (int style = 1; style <= kStyleCount; ++style) {
        auto* b = new FacetButtonWidget(QString("cmdStyle%1").arg(style), wall);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        ApplyGalleryLook(*b, m_pictures);
        b->setButtonType(static_cast<FacetButtonWidget::ButtonStyle>(style));
        auto* label = new QLabel(StyleName(style));
        // Two styles share a row pair, with each button in the even row and its label below. Style
        // 5 gives row 4, column 0, and style 6 gives row 4, column 1; their labels go in row 5.
        const int row = ((style - 1) / 2) * 2;
        const int column = (style - 1) % 2;
        grid->addWidget(b, row, column);
        grid->addWidget(label, row + 1, column);
        m_buttons << b;
        watch(b);
    }
    return wall;
}

// Builds the panel whose rows write to all the buttons, and collects their refreshers. It also
// creates m_selectedLabel and m_paletteChoice, which select and setDark use without a null check.
QWidget* GalleryWindow::buildControls()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);

    auto* lookBox = new QGroupBox("Look of every button");
    auto* look = new QFormLayout(lookBox);
    // The callback captures the window and not the adder, so the copies of it held by the
    // connections stay usable while the window lives.
    ControlAdder add(look, m_refreshers,
                     [this](const std::function<void(FacetButtonWidget&)>& c) { forEach(c); });
    // The palette belongs to the application and not to a button, so this box is connected by hand
    // and has no refresher; setDark keeps it up to date.
    m_paletteChoice = new QComboBox;
    m_paletteChoice->setObjectName("palette");
    m_paletteChoice->addItems({"Light", "Dark"});
    m_paletteChoice->setToolTip("The desktop's palette; the system and parent schemes follow it");
    connect(m_paletteChoice, &QComboBox::currentIndexChanged, this,
            [this](int index) { setDark(index == 1); });
    look->addRow("Palette", m_paletteChoice);
    add.choice(
        "colorScheme", "Colour scheme", {"1 System", "2 Custom", "3 Classic", "4 Parent"},
        {1, 2, 3, 4}, [](FacetButtonWidget& b) { return b.ColorScheme(); },
        [](FacetButtonWidget& b, int v) {
            b.setColorScheme(static_cast<FacetButtonWidget::Scheme>(v));
        });
    auto* colours = new QHBoxLayout;
    colours->addWidget(colourChoice(
        "backColor", "Back", [](FacetButtonWidget& b) { return qtui::buttonOf(b).BackColor(); },
        [](FacetButtonWidget& b, quint32 c) { b.setBackColor(c); }));
    colours->addWidget(colourChoice(
        "backOver", "Back over", [](FacetButtonWidget& b) { return qtui::buttonOf(b).BackOver(); },
        [](FacetButtonWidget& b, quint32 c) { b.setBackOver(c); }));
    colours->addWidget(colourChoice(
        "foreColor", "Fore", [](FacetButtonWidget& b) { return qtui::buttonOf(b).ForeColor(); },
        [](FacetButtonWidget& b, quint32 c) { b.setForeColor(c); }));
    colours->addWidget(colourChoice(
        "foreOver", "Fore over", [](FacetButtonWidget& b) { return qtui::buttonOf(b).ForeOver(); },
        [](FacetButtonWidget& b, quint32 c) { b.setForeOver(c); }));
    colours->addWidget(colourChoice(
        "maskColor", "Mask", [](FacetButtonWidget& b) { return qtui::buttonOf(b).MaskColor(); },
        [](FacetButtonWidget& b, quint32 c) { b.setMaskColor(c); }));
    look->addRow("Colours", colours);
    add.toggle(
        "softBevel", "Soft bevel", [](FacetButtonWidget& b) { return b.SoftBevel(); },
        [](FacetButtonWidget& b, bool on) { b.setSoftBevel(on); });
    add.choice(
        "specialEffect", "Effect", {"0 None", "1 Embossed", "2 Engraved", "3 Shadowed"},
        {0, 1, 2, 3}, [](FacetButtonWidget& b) { return b.SpecialEffect(); },
        [](FacetButtonWidget& b, int v) {
            b.setSpecialEffect(static_cast<FacetButtonWidget::Effect>(v));
        });
    add.choice(
        "picturePosition", "Picture position",
        {"0 Left of caption", "1 Right of caption", "2 Above caption", "3 Below caption",
         "4 Behind caption"},
        {0, 1, 2, 3, 4}, [](FacetButtonWidget& b) { return b.PicturePosition(); },
        [](FacetButtonWidget& b, int v) {
            b.setPicturePosition(static_cast<FacetButtonWidget::PicturePlace>(v));
        });
    look->addRow("Picture", pictureChoice("pictureNormal", true));
    look->addRow("Picture over", pictureChoice("pictureOver", false));
    add.toggle(
        "useMaskColor", "Mask colour transparent",
        [](FacetButtonWidget& b) { return b.UseMaskColor(); },
        [](FacetButtonWidget& b, bool on) { b.setUseMaskColor(on); });
    add.toggle(
        "useGreyscale", "Greyscale picture while away",
        [](FacetButtonWidget& b) { return b.UseGreyscale(); },
        [](FacetButtonWidget& b, bool on) { b.setUseGreyscale(on); });
    auto* caption = new QLineEdit;
    caption->setObjectName("caption");
    // textEdited is emitted for the user's typing but not for setText, so showing another button's
    // caption does not send it to all of them.
    connect(caption, &QLineEdit::textEdited, this, [this](const QString& text) {
        forEach([&](FacetButtonWidget& b) { b.setCaption(text); });
    });
    m_refreshers << [caption](FacetButtonWidget& b) { caption->setText(b.Caption()); };
    look->addRow("Caption", caption);
    auto* font = new QPushButton("Font...");
    font->setObjectName("font");
    connect(font, &QPushButton::clicked, this, [this] {
        bool ok = false;
        // The dialog starts from the selected button's font, while the chosen font goes to all the
        // buttons. On cancel ok is false and none of them changes.
        const QFont chosen = QFontDialog::getFont(&ok, m_selected->Font(), this);
        if (ok) {
            forEach([&](FacetButtonWidget& b) { b.setButtonFont(chosen); });
        }
    });
    look->addRow("Font", font);
    column->addWidget(lookBox);

    auto* behaviourBox = new QGroupBox("Behaviour");
    auto* behaviour = new QFormLayout(behaviourBox);
    // A second adder fills another form but appends to the same refresher list, so one pass over
    // the list updates both groups.
    ControlAdder act(behaviour, m_refreshers,
                     [this](const std::function<void(FacetButtonWidget&)>& c) { forEach(c); });
    act.toggle(
        "checkBoxBehaviour", "Check-box behaviour",
        [](FacetButtonWidget& b) { return b.CheckBoxBehaviour(); },
        [](FacetButtonWidget& b, bool on) { b.setCheckBoxBehaviour(on); });
    act.toggle(
        "enabled", "Enabled", [](FacetButtonWidget& b) { return b.Enabled(); },
        [](FacetButtonWidget& b, bool on) { b.setButtonEnabled(on); });
    act.toggle(
        "displayAsDefault", "Default button",
        [](FacetButtonWidget& b) { return b.displayAsDefault(); },
        [](FacetButtonWidget& b, bool on) { b.setDisplayAsDefault(on); });
    act.toggle(
        "showFocusRect", "Focus rectangle", [](FacetButtonWidget& b) { return b.ShowFocusRect(); },
        [](FacetButtonWidget& b, bool on) { b.setShowFocusRect(on); });
    act.toggle(
        "handPointer", "Hand pointer", [](FacetButtonWidget& b) { return b.HandPointer(); },
        [](FacetButtonWidget& b, bool on) { b.setHandPointer(on); });
    // The box is the inverse of the stored setting, so read and write both negate: checked means
    // user mode is false. Changing only one of them would make the box flip when the settings are
    // shown.
    act.toggle(
        "designMode", "Design mode (user mode off)",
        [](FacetButtonWidget& b) { return !b.userMode(); },
        [](FacetButtonWidget& b, bool on) { b.setUserMode(!on); });
    column->addWidget(behaviourBox);

    auto* storeBox = new QGroupBox("Stored settings of the selected button");
    auto* store = new QVBoxLayout(storeBox);
    // select and loadSelected write their text into this label, so it is created empty here and
    // filled by the first selection.
    m_selectedLabel = new QLabel;
    m_selectedLabel->setObjectName("selectedLabel");
    store->addWidget(m_selectedLabel);
    auto* buttons = new QHBoxLayout;
    auto* save = new QPushButton("Save...");
    auto* load = new QPushButton("Load...");
    connect(save, &QPushButton::clicked, this, &GalleryWindow::askSave);
    connect(load, &QPushButton::clicked, this, &GalleryWindow::askLoad);
    buttons->addWidget(save);
    buttons->addWidget(load);
    store->addLayout(buttons);
    column->addWidget(storeBox);
    column->addStretch(1);
    return panel;
}

// Builds the log and the filter box that the mouse handlers from watch consult. Both have to exist
// before the first button event arrives.
QWidget* GalleryWindow::buildLog()
{
    auto* box = new QGroupBox("Events");
    auto* layout = new QVBoxLayout(box);
    auto* bar = new QHBoxLayout;
    m_logMoves = new QCheckBox("Include MouseMove");
    m_logMoves->setObjectName("logMoves");
    m_logMoves->setChecked(true);
    auto* clear = new QPushButton("Clear");
    bar->addWidget(m_logMoves);
    bar->addStretch(1);
    bar->addWidget(clear);
    layout->addLayout(bar);
    m_log = new QPlainTextEdit;
    m_log->setObjectName("eventLog");
    m_log->setReadOnly(true);
    // Once there are 1000 lines, each new one pushes out the oldest, which keeps a long run of
    // mouse moves from growing the log without end.
    m_log->setMaximumBlockCount(1000);
    layout->addWidget(m_log);
    connect(clear, &QPushButton::clicked, m_log, &QPlainTextEdit::clear);
    return box;
}

// Makes a box whose entries carry a picture reference as item data, with the file entry last. The
// normal flag selects which of the two pictures the box reads and writes.
QComboBox* GalleryWindow::pictureChoice(const char* name, bool normal)
{
    auto* box = new QComboBox;
    box->setObjectName(name);
    box->addItem("None", QString());
    for (const QString& reference : facet_tools::GalleryPictureLoader::references()) {
        box->addItem(facet_tools::GalleryPictureLoader::displayName(reference), reference);
    }
    box->addItem(kOtherFile, QString(kOtherFile));
    const auto apply = [normal](FacetButtonWidget& b, const platform::PictureRef& picture) {
        if (normal) {
            qtui::buttonOf(b).setPictureNormal(picture);
        } else {
            qtui::buttonOf(b).setPictureOver(picture);
        }
    };
    // activated is emitted when the user picks an entry, even the current one again, but not when
    // code moves the index. A refresher can therefore show a picture without loading it into the
    // buttons.
    connect(box, &QComboBox::activated, this, [this, box, apply](int index) {
        QString reference = box->itemData(index).toString();
        if (reference == kOtherFile) {
            const QString path =
                QFileDialog::getOpenFileName(this, "Picture", QString(), "PNG pictures (*.png)");
            // Cancelling the dialog gives an empty path, and the buttons keep their pictures.
            if (path.isEmpty()) {
                return;
            }
            reference = "file:" + path;
            // The entry takes over the path as its text and the reference as its data, so findData
            // can find this reference from now on.
            box->setItemText(index, path);
            box->setItemData(index, reference);
        }
        // The picture is loaded once, before forEach begins, so a load that throws leaves the
        // buttons as they were. An empty reference becomes a null picture without asking the
        // loader.
        try {
            const platform::PictureRef picture =
                reference.isEmpty() ? nullptr : m_pictures.load(reference.toStdString());
            forEach([&](FacetButtonWidget& b) { apply(b, picture); });
        } catch (const std::exception& error) {
            QMessageBox::warning(this, "Picture", QString::fromUtf8(error.what()));
        }
    });
    m_refreshers << [box, normal](FacetButtonWidget& b) {
        const QString reference = normal ? b.PictureNormal() : b.PictureOver();
        int index = box->findData(reference);
        // A reference that is not listed yet, for example from loaded settings, gets its own entry
        // just before the last one. With 5 entries it goes in at index 4; the count is then 6, and
        // count - 2 is 4 again.
        if (index < 0) {
            box->insertItem(box->count() - 1, reference, reference);
            index = box->count() - 2;
        }
        box->setCurrentIndex(index);
    };
    return box;
}

// Makes a button that asks for a colour, starting from the selected button's, and passes the
// answer to all of them. Its icon shows the current value.
QPushButton* GalleryWindow::colourChoice(const char* name, const QString& text,
                                         std::function<quint32(FacetButtonWidget&)> read,
                                         std::function<void(FacetButtonWidget&, quint32)> write)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, button, read, write] {
        const quint32 now = read(*m_selected);
        const QColor chosen = QColorDialog::getColor(
            QColor(now & 0xFF, (now >> 8) & 0xFF, (now >> 16) & 0xFF), this, button->text());
        // A cancelled colour dialog returns an invalid colour.
        if (!chosen.isValid()) {
            return;
        }
        // Packs the channels with red lowest: red 255, green 128, blue 0 gives 0x0080FF. The top
        // byte stays zero, so swatch takes the result as a colour and not as a system reference.
        const quint32 ole =
            static_cast<quint32>(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
        forEach([&](FacetButtonWidget& b) { write(b, ole); });
        // forEach does not run the refreshers, so the icon is updated here.
        button->setIcon(swatch(ole));
    });
    m_refreshers << [button, read](FacetButtonWidget& b) { button->setIcon(swatch(read(b))); };
    return button;
}

// Applies one change to the buttons in style order, the selected one included. It leaves the
// controls alone; callers that change a setting from outside the panel refresh them afterwards.
void GalleryWindow::forEach(const std::function<void(FacetButtonWidget&)>& change)
{
    for (FacetButtonWidget* b : m_buttons) {
        change(*b);
    }
}

// Connects one button's signals to the log. The mouse and key signals pass their arguments by
// reference, and these handlers only read them, so logging does not alter what the button goes on
// to use.
void GalleryWindow::watch(FacetButtonWidget* b)
{
    // Returns a handler with the event's name bound in. Only the pointer to the name is kept, so
    // callers pass string literals, which last as long as the program.
    const auto mouse = [this, b](const char* name) {
        return [this, b, name](qint16& button, qint16& shift, float& x, float& y) {
            // The filter is read at each event, so the check box takes effect at once. It holds
            // back MouseMove alone; presses and releases are logged regardless.
            if (QString(name) == "MouseMove" && !m_logMoves->isChecked()) {
                return;
            }
            logLine(b, QString("%1 Button=%2 Shift=%3 X=%4 Y=%5")
                           .arg(name)
                           .arg(button)
                           .arg(shift)
                           .arg(x)
                           .arg(y));
        };
    };
    const auto key = [this, b](const char* name) {
        return [this, b, name](qint16& code, qint16& shift) {
            logLine(b, QString("%1 KeyCode=%2 Shift=%3").arg(name).arg(code).arg(shift));
        };
    };
    // A click is logged with the value the button has at that moment, and then the button becomes
    // the selected one.
    connect(b, &FacetButtonWidget::Click, this, [this, b] {
        logLine(b, QString("Click Value=%1").arg(b->Value() ? "True" : "False"));
        select(b);
    });
    connect(b, &FacetButtonWidget::MouseDown, this, mouse("MouseDown"));
    connect(b, &FacetButtonWidget::MouseMove, this, mouse("MouseMove"));
    connect(b, &FacetButtonWidget::MouseUp, this, mouse("MouseUp"));
    connect(b, &FacetButtonWidget::KeyDown, this, key("KeyDown"));
    connect(b, &FacetButtonWidget::KeyUp, this, key("KeyUp"));
    connect(b, &FacetButtonWidget::KeyPress, this,
            [this, b](qint16& ascii) { logLine(b, QString("KeyPress KeyAscii=%1").arg(ascii)); });
    connect(b, &FacetButtonWidget::MouseOver, this, [this, b] { logLine(b, "MouseOver"); });
    connect(b, &FacetButtonWidget::MouseOut, this, [this, b] { logLine(b, "MouseOut"); });
    // A failure reported by the button becomes a log line and does not interrupt the user with a
    // message box.
    connect(b, &FacetButtonWidget::handlerFailed, this,
            [this, b](const QString& message) { logLine(b, "failed: " + message); });
}

void GalleryWindow::logLine(FacetButtonWidget* b, const QString& text)
{
    // Passing both texts to one arg call fills them in a single pass, so a "%1" or "%2" inside the
    // event text is kept as it is. A line reads "[3 Rounded gradient] MouseOver".
    m_log->appendPlainText(QString("[%1] %2").arg(StyleName(b->ButtonType()), text));
}

void GalleryWindow::select(FacetButtonWidget* b)
{
    // Null is ignored, so m_selected never goes back to null once set, and other methods
    // dereference it without a check. Selecting the same button again does nothing, not even a
    // refresh of the controls.
    if (b == nullptr || b == m_selected) {
        return;
    }
    m_selected = b;
    m_selectedLabel->setText("Selected: " + StyleName(b->ButtonType()) +
                             " (click a button to select it)");
    showSettingsOf(*b);
}

// Copies the button's settings into the controls by running the refreshers. The blockers live
// until the function returns and then give each control its signals back.
void GalleryWindow::showSettingsOf(FacetButtonWidget& b)
{
    // Showing a setting is no change of it.
    std::vector<QSignalBlocker> blockers;
    // The search covers the whole window at any depth, so a new check box, combo box or line edit
    // in the panel is blocked without being listed here. A control of another kind that signals
    // when set by code would have to be added to the test.
    for (QWidget* control : findChildren<QWidget*>()) {
        if (qobject_cast<QCheckBox*>(control) || qobject_cast<QComboBox*>(control) ||
            qobject_cast<QLineEdit*>(control)) {
            blockers.emplace_back(control);
        }
    }
    for (const auto& refresh : m_refreshers) {
        refresh(b);
    }
}

// Writes the selected button's properties into a single section named after its object name, which
// is the one-section form that loadSelected accepts.
void GalleryWindow::saveSelected(const QString& path)
{
    platform::StoredData data(&m_pictures);
    qtui::writePropertiesOf(*m_selected, data.section(m_selected->objectName().toStdString()));
    const std::string text = data.serialize();
    // The explicit size keeps the text whole even if it contains a zero byte.
    facet_tools::WriteWholeFile(path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
}

// Reads and checks the entire file before touching the button, so a file refused by one of these
// checks leaves its settings unchanged.
void GalleryWindow::loadSelected(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    const QByteArray text = file.readAll();
    const platform::StoredData data = platform::StoredData::parse(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size())), &m_pictures);
    const std::vector<std::string> names = data.sectionNames();
    // Exactly one section is accepted. None would leave front() without an element, and with
    // several there would be no telling which one is meant.
    if (names.size() != 1) {
        throw std::runtime_error(path.toStdString() + " holds " + std::to_string(names.size()) +
                                 " buttons; the gallery loads one");
    }
    const platform::PropertyStore& store = *data.find(names.front());
    // An empty text means that the stored values passed the check; otherwise the text says what is
    // wrong and becomes part of the message.
    if (const std::string problem = button::StoredDataProblem(store); !problem.empty()) {
        throw std::runtime_error(path.toStdString() + ": " + problem);
    }
    // The settings go to the selected button whatever the section is called, so a file saved from
    // one button can be loaded into another.
    qtui::readPropertiesOf(*m_selected, store);
    showSettingsOf(*m_selected);
    // The loaded settings may bring another style, and select would return early for a button that
    // is already selected, so the label is rewritten here.
    m_selectedLabel->setText("Selected: " + StyleName(m_selected->ButtonType()) +
                             " (click a button to select it)");
}

void GalleryWindow::askSave()
{
    const QString path = QFileDialog::getSaveFileName(this, "Save button", "button.txt",
                                                      "Stored data (*.txt);;All files (*)");
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty()) {
        return;
    }
    // This runs as a click handler, and an exception must not escape into Qt's event loop, so a
    // failure ends here as a message box.
    try {
        saveSelected(path);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Save button", QString::fromUtf8(error.what()));
    }
}

void GalleryWindow::askLoad()
{
    const QString path = QFileDialog::getOpenFileName(this, "Load button", QString(),
                                                      "Stored data (*.txt);;All files (*)");
    if (path.isEmpty()) {
        return;
    }
    // Errors in opening, parsing or checking the file all arrive here as exceptions, and their
    // text is shown to the user.
    try {
        loadSelected(path);
    } catch (const std::exception& error) {
        QMessageBox::warning(this, "Load button", QString::fromUtf8(error.what()));
    }
}

} // namespace facet_gallery
