#pragma once

#include "button/model/facet_button.h"
#include "qt/facet_button_widget.h"
#include "qt/facet_button_widget_private.h"

#include <QApplication>
#include <QCursor>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace qtui::testing {

// Every event a widget raises, as "MouseDown 1 0 20 15" and the like, in
// the order raised. Connected first, it sees the arguments as delivered.
class EventLog : public QObject {
public:
    void watch(FacetButtonWidget* w)
    {
        const auto mouse = [this](const char* name) {
            return [this, name](qint16& b, qint16& s, float& x, float& y) {
                entries << QString("%1 %2 %3 %4 %5").arg(name).arg(b).arg(s).arg(x).arg(y);
            };
        };
        const auto key = [this](const char* name) {
            return [this, name](qint16& k, qint16& s) {
                entries << QString("%1 %2 %3").arg(name).arg(k).arg(s);
            };
        };
        connect(w, &FacetButtonWidget::Click, this, [this] { entries << "Click"; });
        connect(w, &FacetButtonWidget::MouseDown, this, mouse("MouseDown"));
        connect(w, &FacetButtonWidget::MouseMove, this, mouse("MouseMove"));
        connect(w, &FacetButtonWidget::MouseUp, this, mouse("MouseUp"));
        connect(w, &FacetButtonWidget::KeyDown, this, key("KeyDown"));
        connect(w, &FacetButtonWidget::KeyUp, this, key("KeyUp"));
        connect(w, &FacetButtonWidget::KeyPress, this,
                [this](qint16& a) { entries << QString("KeyPress %1").arg(a); });
        connect(w, &FacetButtonWidget::MouseOver, this, [this] { entries << "MouseOver"; });
        connect(w, &FacetButtonWidget::MouseOut, this, [this] { entries << "MouseOut"; });
    }

    QStringList entries;
};

// A 340 x 80 window with three buttons in a row, shown and active, with
// every event of the three logged. The pointer (QCursor::pos) starts outside
// the window, while the window's last mouse position is (20, 15) on `a`, so
// that Qt does not put a move of its own before a press there.
class WidgetRig {
public:
    WidgetRig()
    {
        window = std::make_unique<QWidget>();
        window->setWindowTitle("FacetButtonWidget test");
        window->resize(340, 80);
        a = new FacetButtonWidget("cmdAlpha", window.get());
        b = new FacetButtonWidget("cmdBeta", window.get());
        c = new FacetButtonWidget("cmdGamma", window.get());
        a->setGeometry(10, 10, 100, 30);
        b->setGeometry(120, 10, 100, 30);
        c->setGeometry(230, 10, 100, 30);
        a->setCaption("&Alpha");
        b->setCaption("&Beta");
        c->setCaption("&Gamma");
        for (FacetButtonWidget* w : {a, b, c}) {
            log.watch(w);
        }
        QCursor::setPos(window->mapToGlobal(QPoint(-50, -50)));
        window->show();
        window->activateWindow();
        ready =
            QTest::qWaitForWindowExposed(window.get()) && QTest::qWaitForWindowActive(window.get());
        QTest::mouseMove(handle(), inWindow(a, {20, 15}));
        log.entries.clear();
    }

    QWindow* handle() const { return window->windowHandle(); }
    QPoint inWindow(QWidget* w, QPoint p) const { return w->mapTo(window.get(), p); }

    // The pointer onto `w` at `p`: QCursor::pos moves and a move event follows.
    void pointTo(QWidget* w, QPoint p) { QTest::mouseMove(w, p); }
    void press(QWidget* w, Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(handle(), button, mods, inWindow(w, p));
    }
    void release(QWidget* w, Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers mods = {})
    {
        QTest::mouseRelease(handle(), button, mods, inWindow(w, p));
    }
    void click(QWidget* w, Qt::MouseButton button, QPoint p)
    {
        QTest::mouseClick(handle(), button, {}, inWindow(w, p));
    }

    std::unique_ptr<QWidget> window;
    FacetButtonWidget* a = nullptr;
    FacetButtonWidget* b = nullptr;
    FacetButtonWidget* c = nullptr;
    EventLog log;
    bool ready = false;
};

inline std::uint8_t lastState(FacetButtonWidget* w)
{
    return qtui::buttonOf(*w).state().LastState;
}

} // namespace qtui::testing
