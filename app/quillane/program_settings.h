#pragma once

// What the editor keeps between runs, in its QSettings: the recent files, the open dialog's
// folder and the window's place. Nothing else is stored; every save is written to the ROM at once.

namespace quillane {

// The organisation and application names of the program's settings file,
// ~/.config/quillane-pro/quillane.conf.
inline constexpr const char* kSettingsOrganisation = "quillane-pro";
inline constexpr const char* kSettingsApplication = "quillane";

// The ROMs opened last, most recent first.
inline constexpr const char* kRecentFilesKey = "recentFiles";
// The folder the open dialog starts in: that of the ROM opened or chosen last.
inline constexpr const char* kLastFolderKey = "lastFolder";
// The main window's size and position, as QWidget::saveGeometry gives them.
inline constexpr const char* kWindowGeometryKey = "window/geometry";

} // namespace quillane
