#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace ZUN::Defines {

// How backups treat symbolic links. The position of a name in backupModeNames() is the mode's
// number; the configuration keeps the number ("symlinkBackupMode" of config/zunData.conf).
class SymlinkBackupMode {
    Q_DECLARE_TR_FUNCTIONS(SymlinkBackupMode)
public:
    enum { Ignore = 0, SymlinkOnly = 1, CurrentPlace = 2, OriginalPlaces = 3, OriginalPlaceAndSymlink = 4 };

    explicit SymlinkBackupMode(int mode = SymlinkOnly);

    static QStringList backupModeNames();
    static QStringList backupModeDescriptions();
    // The stored mode; SymlinkOnly when none or an unknown one is stored.
    static SymlinkBackupMode getFromDefault();

    int backupMode() const { return m_mode; }
    // Ignores a number that names no mode.
    void setBackupMode(int number);
    bool saveToDefault() const;
    QString backupModeName() const { return backupModeNames().value(m_mode); }
    QString backupModeDescription() const { return backupModeDescriptions().value(m_mode); }

private:
    int m_mode;
};

} // namespace ZUN::Defines
