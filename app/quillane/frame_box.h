#pragma once

#include <QGroupBox>

namespace quillane {

// A group frame drawn the classic way, to match the window's self-drawn buttons: an etched
// rectangle whose top line runs through the middle of the caption. Children are placed by their
// own geometry.
class FrameBox : public QGroupBox {
    Q_OBJECT

public:
    explicit FrameBox(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quillane
