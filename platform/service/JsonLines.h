#pragma once

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace Platform {

// Appends JSON lines to a file of the service folder, with one write under the file's lock so that
// lines of runs side by side never interleave. A file that has reached `limit` bytes (when it is
// above 0) first becomes "{name}.1", replacing the one before, and the lines start a new file.
void appendJsonLines(const QString& name, const QVector<QJsonObject>& entries, qint64 limit = 0);

} // namespace Platform
