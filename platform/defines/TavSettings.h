#pragma once

#include <QString>

namespace ZUN::Defines::TAV {

// The settings the management service hands a managed machine (config/tavSettings.json of the
// state folder: {"BackupPrefix": "..."}); absent or unreadable, every value is empty.
class TavSettings {
public:
    struct Snapshot {
        QString backupPrefix;
    };

    // The settings kept below the configuration folder.
    explicit TavSettings(const QString& configFolder);

    // What the file holds now.
    Snapshot get() const;

private:
    QString m_path;
};

} // namespace ZUN::Defines::TAV
