#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace quillane {

// The ROMs opened last, most recent first, at most kLimit of them, kept in the program's settings
// as absolute, clean paths. Every change is written to the settings at once.
class RecentFiles {
public:
    static constexpr int kLimit = 8;

    explicit RecentFiles(QSettings& settings);

    QStringList paths() const;
    // Puts path first, once; the oldest beyond kLimit go.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();
    // Removes the files that are no longer there and returns them, in their order.
    QStringList dropMissing();

private:
    void store(const QStringList& paths);

    QSettings& m_settings;
};

} // namespace quillane
