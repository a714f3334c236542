#include "app/quillane/window_dialogs.h"

namespace quillane {

QStringList NameFilters(std::string_view filter)
{
    const QStringList parts =
        QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        // Qt takes the patterns from the parentheses, so a description that already ends with
        // them is used as it stands.
        const QString suffix = " (" + patterns + ")";
        filters.append(description.endsWith(suffix) ? description : description + suffix);
    }
    return filters;
}

} // namespace quillane
