/*
 * Keeps the list of recent files in the settings, with no copy in memory. add, remove and
 * dropMissing start from the filtered list that paths() reads and write back through store().
 */
#include "app/quillane/recent_files.h"

#include "app/quillane/program_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace quillane {
namespace {

QString cleanAbsolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

RecentFiles::RecentFiles(QSettings& settings) : m_settings(settings)
{
}

QStringList RecentFiles::paths() const
{
    // Settings edited by hand may hold anything; only what could be a path is offered.
    QStringList paths;
    for (const QString& path : m_settings.value(kRecentFilesKey).toStringList()) {
        const QString clean = cleanAbsolute(path);
        // Comparing the cleaned form drops a file listed under two spellings, such as /a/../b.gba
        // and /b.gba; the first, more recent one stays.
        if (!path.isEmpty() && !paths.contains(clean) && paths.size() < kLimit) {
            paths.append(clean);
        }
    }
    return paths;
}

void RecentFiles::add(const QString& path)
{
    const QString clean = cleanAbsolute(path);
    QStringList list = paths();
    list.removeAll(clean);
    list.prepend(clean);
    // Eight stored paths and a new one make nine, so the last is cut off here.
    store(list.mid(0, kLimit));
}

void RecentFiles::remove(const QString& path)
{
    QStringList list = paths();
    list.removeAll(cleanAbsolute(path));
    store(list);
}

void RecentFiles::clear()
{
    store({});
}

QStringList RecentFiles::dropMissing()
{
    QStringList kept;
    QStringList missing;
    for (const QString& path : paths()) {
        (QFileInfo(path).isFile() ? kept : missing).append(path);
    }
    if (!missing.isEmpty()) {
        store(kept);
    }
    return missing;
}

void RecentFiles::store(const QStringList& paths)
{
    m_settings.setValue(kRecentFilesKey, paths);
    m_settings.sync();
}

} // namespace quillane
