#include "qt/pointer_tracker.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>

namespace qtui {

PointerTracker& PointerTracker::instance()
{
    static PointerTracker* tracker = [] {
        auto* created = new PointerTracker;
        created->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    return *tracker;
}

bool PointerTracker::eventFilter(QObject* watched, QEvent* event)
{
    // Windows get every pointer event before their widgets do; once is enough.
    auto* window = qobject_cast<QWindow*>(watched);
    if (window == nullptr) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        m_position = move->globalPosition().toPoint();
        // Without a button held (no grab) a move goes to the window under the
        // pointer: that covers an arrival whose crossing came before us.
        if (move->buttons() == Qt::NoButton && window->geometry().contains(*m_position)) {
            m_window = window;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        m_position = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::Enter:
        m_window = window;
        m_position = static_cast<QEnterEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::Leave:
        if (m_window == window) {
            m_window = nullptr;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace qtui
