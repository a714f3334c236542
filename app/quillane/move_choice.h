#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>
#include <optional>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;

namespace quillane {

// Change Move's dialog: a search field that filters the moves by name or number as the user
// types, and the list of those it shows. OK takes the move the list shows chosen, and only that:
// with none chosen (nothing matches) OK is disabled. Its text wraps, so a long warning keeps the
// dialog narrow. For a TM or HM it offers "Keep the item text", unchecked: the save then leaves
// the machine's item describing what it did, instead of pointing it at the new move's
// description.
class MoveChoice : public QDialog {
    Q_OBJECT

public:
    // moves[k] is "<k + 1> <name>"; current is the position chosen at the start. With
    // offerKeepItemText the dialog has the check box.
    MoveChoice(QWidget* parent, const QString& label, const QStringList& moves, int current,
               bool offerKeepItemText = false);

    QLineEdit* search() const { return m_search; }
    QListWidget* list() const { return m_list; }
    // The move number shown chosen; nullopt when none is.
    std::optional<std::uint16_t> chosen() const;
    // The check box; null when it is not offered.
    QCheckBox* keepItemTextBox() const { return m_keepItemText; }
    bool keepItemText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filter(const QString& text);

    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QCheckBox* m_keepItemText = nullptr;
};

} // namespace quillane
