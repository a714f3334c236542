/*
 * Builds the editor window from its stored sections and serves as the view that m_form works on.
 * Construction creates the controls, lets m_form show its start state, then sets the final icon.
 * Clicks go from the controls to m_form's actions, and the view overrides lead back from m_form to
 * the widgets. Both ways of opening a ROM end in opened(), which tells listeners. Each control's
 * stored rectangle and edges stay in m_anchored, and every resize computes the layout afresh from
 * them.
 */
#include "app/quillane/form1_window.h"

#include "app/quillane/frame_box.h"
#include "app/quillane/list_box.h"
#include "app/quillane/window_dialogs.h"
#include "platform/folders.h"
#include "platform/property_store.h"
#include "platform/stored_data.h"
#include "platform/units.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"
#include "qt/masked_image.h"
#include "qt/qt_conversions.h"
#include "qt/qt_font.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace quillane {
namespace {

using editor::EditorList;
using platform::PropertyStore;
using platform::StoredData;

// Halves to even, as every conversion of the window's units does.
int rounded(double value)
{
    // nearbyint follows the current rounding mode, which is to even unless something changes it:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

int pixelsOfTwips(std::int32_t twips)
{
    return rounded(
        platform::convertUnits(twips, platform::ScaleUnit::Twips, platform::ScaleUnit::Pixels));
}

int pixelsOfHimetric(std::int32_t himetric)
{
    return rounded(platform::convertUnits(himetric, platform::ScaleUnit::Himetric,
                                          platform::ScaleUnit::Pixels));
}

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const PropertyStore& section(const StoredData& data, const char* name)
{
    const PropertyStore* store = data.find(name);
    if (store == nullptr) {
        throw platform::StoreError({}, 0, std::string("no section [") + name + "]");
    }
    return *store;
}

std::int32_t required(const PropertyStore& store, const char* key)
{
    // Asked first because readInt32 would answer a missing key with its fallback 0, which could
    // not be told from a stored 0, a valid left or top.
    if (!store.contains(key)) {
        throw platform::StoreError(key, 0, "missing");
    }
    return store.readInt32(key, 0);
}

QRect placeOf(const PropertyStore& store)
{
    return {pixelsOfTwips(required(store, "left")), pixelsOfTwips(required(store, "top")),
            pixelsOfTwips(required(store, "width")), pixelsOfTwips(required(store, "height"))};
}

// The picture stored under key with its mask colour transparent; a null image when none is
// stored.
QImage maskedPicture(const PropertyStore& store, const char* key)
{
    const platform::PictureRef picture = store.readPicture(key, nullptr);
    if (!picture) {
        return {};
    }
    const QColor mask =
        qtui::toQColor(static_cast<platform::Color>(store.readInt32("mcol", 0xC0C0C0)));
    return qtui::MaskedImage(qtui::toQImage(*picture), mask.rgb());
}

} // namespace

// m_form receives this window and m_session in the initialiser list. m_session is declared before
// it and so already exists, but the control pointers are still null; build must therefore come
// before showStartState, which may reach the lists and Save through the view.
Form1Window::Form1Window(const StoredData& data, WindowDialogs& dialogs,
                         std::filesystem::path applicationFolder, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_applicationFolder(std::move(applicationFolder)),
      m_form(*this, m_session)
{
    build(data);
    m_form.showStartState();
    load(data);
}

Form1Window::~Form1Window() = default;

void Form1Window::build(const StoredData& data)
{
    setObjectName("Form1");
    const PropertyStore& form = section(data, "Form1");
    setFont(qtui::QtFont::toQFont(form.readFont("font", platform::FontDescription{})));
    m_defaultSize = QSize(pixelsOfTwips(required(form, "clientwidth")),
                          pixelsOfTwips(required(form, "clientheight")));
    setMinimumSize(m_defaultSize);
    resize(m_defaultSize);
    const QImage icon = maskedPicture(form, "icon");
    if (!icon.isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }

    const auto frame = [&](const char* name) {
        const PropertyStore& store = section(data, name);
        auto* box = new FrameBox(fromUtf8(store.readText("caption", "")), this);
        box->setObjectName(name);
        anchor(box, store, placeOf(store));
        return box;
    };
    // A list is a child of its frame, so its stored left and top count from the frame's corner,
    // not the window's.
    const auto list = [&](const char* name, FrameBox* container) {
        const PropertyStore& store = section(data, name);
        auto* box = new ListBox(pixelsOfTwips(required(store, "itemheight")), container);
        box->setObjectName(name);
        anchor(box, store, placeOf(store));
        return box;
    };
    // Each frame comes before its list, which needs it as parent. This also puts the frame first
    // in m_anchored, the order placeAnchored relies on.
    m_frame2 = frame("Frame2");
    m_list1 = list("List1", m_frame2);
    m_frame1 = frame("Frame1");
    m_list2 = list("List2", m_frame1);
    m_cmdSave = makeButton(data, "cmdSave");
    m_cmdOpen = makeButton(data, "cmdOpen");
    m_cmdAdd = makeButton(data, "cmdAdd");

    connect(m_list1, &ListBox::userSelected, this, [this] { m_form.List1_Click(); });
    connect(m_cmdOpen, &FacetButtonWidget::Click, this, &Form1Window::open);
    connect(m_cmdSave, &FacetButtonWidget::Click, this, [this] { m_form.cmdSave_Click(); });
    connect(m_cmdAdd, &FacetButtonWidget::Click, this, &Form1Window::fillFromHiddenButton);

    setTabOrder(data);
    m_cmdOpen->setFocus();
}

// Position and size are stored in different units: left and top in twips, _extentx and _extenty in
// HIMETRIC, hundredths of a millimetre. placeOf does not fit such a section, so the rectangle is
// put together here.
FacetButtonWidget* Form1Window::makeButton(const StoredData& data, const char* name)
{
    const PropertyStore& store = section(data, name);
    auto* button = qtui::newStoredButton(name, store, this);
    anchor(button, store,
           QRect(pixelsOfTwips(required(store, "left")), pixelsOfTwips(required(store, "top")),
                 pixelsOfHimetric(required(store, "_extentx")),
                 pixelsOfHimetric(required(store, "_extenty"))));
    button->setVisible(store.readBool("visible", true));
    return button;
}

void Form1Window::setTabOrder(const StoredData& data)
{
    std::vector<std::pair<std::int32_t, QWidget*>> order;
    for (QWidget* widget : std::initializer_list<QWidget*>{m_frame2, m_list1, m_frame1, m_list2,
                                                           m_cmdSave, m_cmdOpen, m_cmdAdd}) {
        // The object name set in build doubles as the section name, so renaming a widget breaks
        // this lookup.
        const PropertyStore& store = section(data, widget->objectName().toUtf8().constData());
        if (widget->focusPolicy() & Qt::TabFocus) {
            order.emplace_back(required(store, "tabindex"), widget);
        }
    }
    // Stable, so controls with the same tabindex keep the order of the list above.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Links neighbours into one chain: indexes 2, 0, 1 for A, B, C give B to C, then C to A. With
    // fewer than two entries the loop does nothing.
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Qualified because this class's own setTabOrder hides the static function of QWidget.
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    }
}

// Runs after build so that this picture wins over the form's icon; without a stored picture the
// icon from build stays. The Image1 section itself must exist.
void Form1Window::load(const StoredData& data)
{
    const QImage badge = maskedPicture(section(data, "Image1"), "picture");
    if (!badge.isNull()) {
        setWindowIcon(QIcon(QPixmap::fromImage(badge)));
    }
}

void Form1Window::fillFromHiddenButton()
{
    // The fill reports through its caller; clicked on its own it reports as the open does.
    try {
        // An exception must not escape from a slot into Qt's event loop, so it ends here as a
        // message.
        m_form.cmdAdd_Click();
    } catch (const std::exception& failure) {
        showMessage({"An Error occured while trying to load your ROM, please try a Cleaner ROM.",
                     "Quillane Pro", editor::MessageIcon::Critical, failure.what()});
    }
}

void Form1Window::anchor(QWidget* widget, const PropertyStore& store, QRect place)
{
    widget->setGeometry(place);
    Qt::Edges edges;
    const QString text = fromUtf8(store.readText("anchor", "top,left"));
    // Case and blanks around a word do not matter: "Left, TOP" gives left and top. An empty word,
    // as after a trailing comma, is refused like an unknown one.
    for (const QString& word : text.split(',')) {
        const QString edge = word.trimmed().toLower();
        if (edge == "left") {
            edges |= Qt::LeftEdge;
        } else if (edge == "top") {
            edges |= Qt::TopEdge;
        } else if (edge == "right") {
            edges |= Qt::RightEdge;
        } else if (edge == "bottom") {
            edges |= Qt::BottomEdge;
        } else {
            throw platform::StoreError("anchor", 0,
                                       "\"" + word.toStdString() +
                                           "\" is not an edge (left, top, right, bottom)");
        }
    }
    // Keeps the stored rectangle as the fixed starting point of each later layout.
    m_anchored.push_back({widget, place, edges});
}

// Applies to each stored rectangle the growth of its container since the stored size. Because it
// never starts from the current geometry, repeated resizing adds up no drift, and the default size
// brings the stored places back. A container must precede its children in m_anchored, since a
// child reads the size its container was given earlier in this loop.
void Form1Window::placeAnchored()
{
    for (const Anchored& control : m_anchored) {
        const QWidget* container = control.widget->parentWidget();
        // Holds for children of the window itself; a control inside a frame finds the frame's
        // stored size in the loop below.
        QSize stored = m_defaultSize;
        for (const Anchored& other : m_anchored) {
            if (other.widget == container) {
                stored = other.place.size();
            }
        }
        const int dx = container->width() - stored.width();
        const int dy = container->height() - stored.height();
        QRect place = control.place;
        // With a growth of 60, a control at x 20 with width 100 gets width 160 when anchored left
        // and right, and moves to x 80 when anchored right alone. Without the high edge it stays
        // as stored.
        const auto follow = [](Qt::Edges edges, Qt::Edge low, Qt::Edge high, int& start,
                               int& length, int growth) {
            if (edges.testFlag(high)) {
                if (edges.testFlag(low)) {
                    length += growth;
                } else {
                    start += growth;
                }
            }
        };
        int x = place.x();
        int y = place.y();
        int width = place.width();
        int height = place.height();
        follow(control.edges, Qt::LeftEdge, Qt::RightEdge, x, width, dx);
        follow(control.edges, Qt::TopEdge, Qt::BottomEdge, y, height, dy);
        control.widget->setGeometry(x, y, width, height);
    }
}

void Form1Window::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeAnchored();
}

void Form1Window::open()
{
    opened(m_form.cmdOpen_Click());
}

bool Form1Window::openRom(const QString& path)
{
    const bool success = m_form.openRom(QFile::encodeName(path).toStdString());
    opened(success);
    return success;
}

// The path comes from m_form, so listeners get it the same way whether a dialog or a caller chose
// the ROM. A failed open emits nothing.
void Form1Window::opened(bool success)
{
    if (success) {
        emit romOpened(QFile::decodeName(m_form.romPath().c_str()));
    }
}

void Form1Window::save()
{
    // The button's own state decides, so a caller other than the button is held to the same rule
    // as a click.
    if (m_cmdSave->Enabled()) {
        m_form.cmdSave_Click();
    }
}

ListBox* Form1Window::listBox(EditorList list) const
{
    return list == EditorList::List1 ? m_list1 : m_list2;
}

void Form1Window::clearList(EditorList list)
{
    listBox(list)->removeAll();
}

void Form1Window::appendListItem(EditorList list, std::string_view text)
{
    listBox(list)->append(fromUtf8(text));
}

int Form1Window::listItemCount(EditorList list) const
{
    return listBox(list)->count();
}

int Form1Window::selectedListItem(EditorList list) const
{
    return listBox(list)->selectedRow();
}

void Form1Window::selectListItem(EditorList list, int position)
{
    listBox(list)->selectRow(position);
}

void Form1Window::setListEnabled(EditorList list, bool enabled)
{
    listBox(list)->setEnabled(enabled);
}

void Form1Window::setSaveEnabled(bool enabled)
{
    // The button changes first, so a listener that calls save() or asks the button meets the new
    // state. The signal goes out even when the state was the same before.
    m_cmdSave->setButtonEnabled(enabled);
    emit saveEnabledChanged(enabled);
}

void Form1Window::setCaption(std::string_view caption)
{
    setWindowTitle(fromUtf8(caption));
}

std::filesystem::path Form1Window::showOpenDialog(std::string_view filter, std::string_view title)
{
    const QString chosen = m_dialogs.openFile(this, NameFilters(filter), fromUtf8(title));
    return QFile::encodeName(chosen).toStdString();
}

void Form1Window::showMessage(const editor::EditorMessage& message)
{
    m_dialogs.message(this, message);
}

void Form1Window::showNote(std::string_view note)
{
    // Stored before the signal, so note() already agrees with it inside a handler.
    m_note = fromUtf8(note);
    emit noteChanged(m_note);
}

bool Form1Window::askQuestion(const editor::EditorMessage& question)
{
    return m_dialogs.ask(this, fromUtf8(question.title), fromUtf8(question.text));
}

editor::UnsavedChoice Form1Window::askUnsaved(const editor::EditorMessage& question)
{
    return m_dialogs.askUnsaved(this, fromUtf8(question.title), fromUtf8(question.text));
}

std::filesystem::path Form1Window::applicationFolder() const
{
    return m_applicationFolder.empty() ? platform::ApplicationFolder() : m_applicationFolder;
}

} // namespace quillane
