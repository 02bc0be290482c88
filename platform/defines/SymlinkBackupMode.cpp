/*
 * Holds the chosen treatment of symbolic links as a number and carries it to and from the
 * configuration. The constructor and later changes go through setBackupMode(), so m_mode stays
 * within the enum and the lookups of name and description find an entry.
 */
#include "platform/defines/SymlinkBackupMode.h"

#include "platform/defines/ConfigurationFile.h"

namespace ZUN::Defines {

namespace {
const QString Key = QStringLiteral("symlinkBackupMode");
}

SymlinkBackupMode::SymlinkBackupMode(int mode)
    : m_mode(SymlinkOnly) {
    // A number that is refused leaves the SymlinkOnly set just above.
    setBackupMode(mode);
}

QStringList SymlinkBackupMode::backupModeNames() {
    return {QStringLiteral("Ignore"), QStringLiteral("SymlinkOnly"), QStringLiteral("CurrentPlace"),
            QStringLiteral("OriginalPlaces"), QStringLiteral("OriginalPlaceAndSymlink")};
}

QStringList SymlinkBackupMode::backupModeDescriptions() {
    // Must keep the order of backupModeNames(), as both lists are indexed by the mode.
    return {tr("Skip symbolic links"), tr("Back up the link itself, not what it points to"),
            tr("Back up what the link points to, in the place of the link"),
            tr("Back up what the link points to, in its original place"),
            tr("Back up the link and what it points to, in its original place")};
}

SymlinkBackupMode SymlinkBackupMode::getFromDefault() {
    const QJsonValue stored = Platform::ConfigurationFile::value(Key);
    return SymlinkBackupMode(stored.isDouble() ? stored.toInt() : SymlinkOnly);
}

void SymlinkBackupMode::setBackupMode(int number) {
    // The upper bound is the last mode, so one added after it has to replace it here.
    if (number >= Ignore && number <= OriginalPlaceAndSymlink)
        m_mode = number;
}

bool SymlinkBackupMode::saveToDefault() const {
    return Platform::ConfigurationFile::setValue(Key, m_mode);
}

} // namespace ZUN::Defines
