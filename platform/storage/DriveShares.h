#pragma once

#include <QList>
#include <QString>

namespace ZUN::Info {

// Maps local paths to the repository form of paths, in which volumes live under "/ZUN_VOLUMES/"
// and network shares under "/ZUN_SHARES/", and back. With no table every path is its own
// repository form. The table is config/driveShares.json in the state folder:
//   {"Mappings": [{"Local": "/mnt/usb", "Repository": "/ZUN_VOLUMES/usb1"}, ...]}
// An entry whose local path is not absolute, or whose repository form lies under neither root,
// is ignored. The longest local path that contains a path decides.
class DriveShares {
public:
    static DriveShares* Instance();

    explicit DriveShares(const QString& tablePath);

    // The local path of a path given in either form; a path no entry maps is returned as it is.
    // The kind is always 0 (any drive).
    QString get_local_path(const QString& path, int kind = 0) const;
    // The repository form of a local path; a path no entry maps is returned as it is.
    QString getSqlPathFromLocal(const QString& local) const;

private:
    struct Mapping {
        QString local;
        QString repository;
    };

    static QString translate(const QString& path, const QString& from, const QString& to);

    QList<Mapping> m_mappings;
};

} // namespace ZUN::Info
