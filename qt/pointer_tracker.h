#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWindow>

#include <optional>

namespace qtui {

// Where the pointer is and which of the program's windows lies under it, as
// the window system last reported through its pointer and crossing events
// (which also tell when another window comes between the pointer and ours),
// so that asking costs no round trip to the display server.
class PointerTracker : public QObject {
public:
    // Installed on the application at the first use.
    static PointerTracker& instance();

    // Nothing known before the first pointer event.
    std::optional<QPoint> position() const { return m_position; }
    // The program's window under the pointer; null over any other window.
    QWindow* window() const { return m_window; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointerTracker() = default;

    std::optional<QPoint> m_position;
    QPointer<QWindow> m_window;
};

} // namespace qtui
