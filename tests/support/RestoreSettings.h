#pragma once

#include <QMap>
#include <QString>

namespace ZUN::Info::Plan {
class RestoreFile;
}

// The restore plan's own settings, as the classic restore commands and their modifier steps change
// them: items, acceleration, the one-time kind, encryption, version, location, existing files and
// the Glacier retrieval type, each as a "name" to its value text.
namespace RestoreSettings {

QMap<QString, QString> describe(const ZUN::Info::Plan::RestoreFile& plan);

} // namespace RestoreSettings
