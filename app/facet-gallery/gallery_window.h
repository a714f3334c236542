#pragma once

#include "app/facet-tools/gallery_pictures.h"

#include <QList>
#include <QPalette>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace facet {
class FacetButtonWidget;
} // namespace facet

namespace qtui {
using facet::FacetButtonWidget;
}

namespace facet_gallery {

// Every FacetButton style side by side, with switches for the look and the
// behaviour that apply to all of them, a live log of the nine events, and
// saving and loading the selected button's settings as stored data.
class GalleryWindow : public QWidget {
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);

    // Styles 1 to 14 in order.
    const QList<qtui::FacetButtonWidget*>& buttons() const { return m_buttons; }
    qtui::FacetButtonWidget* selected() const { return m_selected; }
    void select(qtui::FacetButtonWidget* button);

    // The selected button's settings as one section of stored data. Both
    // throw std::exception with a message for the user.
    void saveSelected(const QString& path);
    void loadSelected(const QString& path);

    QPlainTextEdit* eventLog() const { return m_log; }

    // Light or dark application palette. Buttons of the system and parent
    // schemes take their colours from it; the others keep their own.
    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    // Sets every button's colour scheme, as the switch does.
    void setColorSchemeOfAll(int scheme);
    ~GalleryWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildWall();
    QWidget* buildControls();
    QWidget* buildLog();
    void watch(qtui::FacetButtonWidget* button);
    void logLine(qtui::FacetButtonWidget* button, const QString& text);
    void forEach(const std::function<void(qtui::FacetButtonWidget&)>& change);
    QComboBox* pictureChoice(const char* name, bool normal);
    QPushButton* colourChoice(const char* name, const QString& text,
                              std::function<quint32(qtui::FacetButtonWidget&)> read,
                              std::function<void(qtui::FacetButtonWidget&, quint32)> write);
    // The switches show the selected button's settings.
    void showSettingsOf(qtui::FacetButtonWidget& button);
    // The see-through buttons copy the wall under them again.
    void copyWallAgain();
    void askSave();
    void askLoad();

    facet_tools::GalleryPictureLoader m_pictures;
    QList<qtui::FacetButtonWidget*> m_buttons;
    qtui::FacetButtonWidget* m_selected = nullptr;
    QLabel* m_selectedLabel = nullptr;
    QPlainTextEdit* m_log = nullptr;
    QCheckBox* m_logMoves = nullptr;
    QList<std::function<void(qtui::FacetButtonWidget&)>> m_refreshers;
    QWidget* m_wall = nullptr;
    QComboBox* m_paletteChoice = nullptr;
    QPalette m_lightPalette;
    bool m_dark = false;
};

} // namespace facet_gallery
