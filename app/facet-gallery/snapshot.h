#pragma once

#include <QString>

namespace facet_gallery {

// Writes one PNG per style into `folder`: the gallery's button in its up,
// hover, down, disabled and focused looks side by side, each as the screen
// shows it (the shape's cut corners show the background), named as
// SnapshotFileName says. Needs a QApplication, not a display. Throws
// std::runtime_error when a file cannot be written.
void WriteSnapshots(const QString& folder);

} // namespace facet_gallery
