/*
 * Reads the management settings from their JSON file on each get(), so a changed file shows in the
 * next snapshot. The object itself keeps only the path.
 */
#include "platform/defines/TavSettings.h"

#include "platform/core/JsonFile.h"

#include <QJsonObject>

namespace ZUN::Defines::TAV {

TavSettings::TavSettings(const QString& configFolder)
    : m_path(configFolder + QStringLiteral("/tavSettings.json")) {}

TavSettings::Snapshot TavSettings::get() const {
    Snapshot snapshot;
    QJsonObject stored;
    if (Platform::JsonFile::read(m_path, &stored) == Platform::JsonFile::Read::Ok)
        snapshot.backupPrefix = stored.value(QStringLiteral("BackupPrefix")).toString();
    return snapshot;
}

} // namespace ZUN::Defines::TAV
