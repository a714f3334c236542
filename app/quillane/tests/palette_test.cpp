// The editor's buttons take their colours from the application palette (their scheme is the
// system's): a dark palette gives dark buttons at start, and a palette changed while the window
// is shown repaints them in the new colours, the same pixels a start in that palette gives.

#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"
#include "qt/qt_conversions.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using facet::FacetButtonWidget;
using quillane::Form1Window;

QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    palette.setColor(QPalette::Text, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x40));
    palette.setColor(QPalette::ButtonText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Light, QColor(0x5a, 0x5a, 0x60));
    palette.setColor(QPalette::Midlight, QColor(0x4a, 0x4a, 0x50));
    palette.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x24));
    palette.setColor(QPalette::Shadow, QColor(0x08, 0x08, 0x08));
    palette.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    return palette;
}

// The pixels the button shows: what its paintEvent presents, not only what it drew.
QImage shown(FacetButtonWidget& button)
{
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A point of the face left of the picture and caption, inside the frame.
QPoint facePoint(const FacetButtonWidget& button)
{
    return {10, button.height() / 2};
}

int brightest(QRgb pixel)
{
    return std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
}

} // namespace

class PaletteTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Form1Window> makeWindow()
    {
        auto window = std::make_unique<Form1Window>(quillane::LoadForm1Data(&m_loader), m_dialogs);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            return nullptr;
        }
        return window;
    }

    qtui::QtPictureLoader m_loader;
    quillane::testing::ScriptedDialogs m_dialogs;
    QPalette m_light;

private slots:
    void initTestCase()
    {
        m_light = QApplication::palette();
        // The light palette is what the tests switch from and back to; it must differ clearly.
        QVERIFY(brightest(m_light.color(QPalette::Button).rgb()) > 180);
    }

    void cleanup() { QApplication::setPalette(m_light); }

    void aDarkPaletteAtStartGivesDarkButtons()
    {
        QApplication::setPalette(darkPalette());
        const auto window = makeWindow();
        QVERIFY(window != nullptr);
        for (FacetButtonWidget* button : {window->cmdOpen(), window->cmdSave()}) {
            const button::ButtonState& state = qtui::buttonOf(*button).state();
            QCOMPARE(qtui::toQColor(state.FaceColor), darkPalette().color(QPalette::Button));
            QCOMPARE(qtui::toQColor(state.TextColor), darkPalette().color(QPalette::ButtonText));
            const QImage pixels = shown(*button);
            QVERIFY2(brightest(pixels.pixel(facePoint(*button))) < 110,
                     qPrintable(QColor(pixels.pixel(facePoint(*button))).name()));
            QCOMPARE(pixels, button->image().convertToFormat(QImage::Format_RGB32));
        }
    }

    void aSwitchWhileRunningRepaintsTheButtons_data()
    {
        QTest::addColumn<bool>("toDark");
        QTest::newRow("light to dark") << true;
        QTest::newRow("dark to light") << false;
    }

    void aSwitchWhileRunningRepaintsTheButtons()
    {
        QFETCH(bool, toDark);
        const QPalette from = toDark ? m_light : darkPalette();
        const QPalette to = toDark ? darkPalette() : m_light;

        QApplication::setPalette(to);
        const auto reference = makeWindow();
        QVERIFY(reference != nullptr);
        const QImage expectedOpen = shown(*reference->cmdOpen());
        const QImage expectedSave = shown(*reference->cmdSave());

        QApplication::setPalette(from);
        const auto window = makeWindow();
        QVERIFY(window != nullptr);
        QVERIFY(shown(*window->cmdOpen()) != expectedOpen);

        QApplication::setPalette(to);
        QTRY_COMPARE(shown(*window->cmdOpen()), expectedOpen);
        QCOMPARE(shown(*window->cmdSave()), expectedSave);
        const int face = brightest(shown(*window->cmdOpen()).pixel(facePoint(*window->cmdOpen())));
        QVERIFY2(toDark ? face < 110 : face > 180, qPrintable(QString::number(face)));
    }
};

QTEST_MAIN(PaletteTest)
#include "palette_test.moc"
