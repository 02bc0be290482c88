/*
 * Loads a table of folder pairs in the constructor and rewrites the leading folder of a path from
 * one form to the other. Both lookups clean the path, pick the innermost folder that contains it
 * and let translate() swap that prefix. They share m_mappings, which is filled and sorted during
 * construction and only read afterwards.
 */
#include "platform/storage/DriveShares.h"

#include "platform/core/JsonFile.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace ZUN::Info {

namespace {
const QString Volumes = QStringLiteral("/ZUN_VOLUMES/");
const QString Shares = QStringLiteral("/ZUN_SHARES/");

bool isRepositoryRoot(const QString& path) {
    for (const QString& root : {Volumes, Shares})
        if (path.startsWith(root) && path.size() > root.size())
            return true;
    return false;
}

// The added slash makes the match end at a folder boundary: "/mnt/usb" contains "/mnt/usb/a" but
// not "/mnt/usb2".
bool contains(const QString& folder, const QString& path) {
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}
} // namespace

DriveShares* DriveShares::Instance() {
    // Built on the first call and kept, so later edits of the table are not seen until the process
    // restarts.
    static DriveShares shares(Defines::AppPath::to().config() + QStringLiteral("/driveShares.json"));
    return &shares;
}

DriveShares::DriveShares(const QString& tablePath) {
    QJsonObject table;
    if (Platform::JsonFile::read(tablePath, &table) != Platform::JsonFile::Read::Ok)
        return;
    const QJsonArray entries = table.value(QStringLiteral("Mappings")).toArray();
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const QString local = QDir::cleanPath(entry.value(QStringLiteral("Local")).toString());
        const QString repository = QDir::cleanPath(entry.value(QStringLiteral("Repository")).toString());
        // A missing key gives an empty string, which fails these tests too.
        if (!QDir::isAbsolutePath(local) || local == QLatin1String("/") ||
            !isRepositoryRoot(repository + QLatin1Char('/'))) {
            KOR::KorDebug(QStringLiteral("ZUN")).warning()
                << "Drive share entry ignored:" << local << "->" << repository;
            continue;
        }
        m_mappings.append({local, repository});
    }
    // Longest first, so the innermost mapped folder wins.
    std::sort(m_mappings.begin(), m_mappings.end(),
              [](const Mapping& a, const Mapping& b) { return a.local.size() > b.local.size(); });
}

// Requires that from contains path. "/mnt/usb/a" from "/mnt/usb" to "/ZUN_VOLUMES/usb1" keeps "/a"
// and gives "/ZUN_VOLUMES/usb1/a".
QString DriveShares::translate(const QString& path, const QString& from, const QString& to) {
    return to + path.mid(from.size());
}

QString DriveShares::get_local_path(const QString& path, int kind) const {
    Q_UNUSED(kind)
    if (path.isEmpty())
        return path;
    const QString clean = QDir::cleanPath(path);
    // The list is ordered by local length, not repository length, so every entry is compared here.
    auto best = m_mappings.cend();
    for (auto it = m_mappings.cbegin(); it != m_mappings.cend(); ++it)
        if (contains(it->repository, clean) &&
            (best == m_mappings.cend() || it->repository.size() > best->repository.size()))
            best = it;
    return best == m_mappings.cend() ? path : translate(clean, best->repository, best->local);
}

QString DriveShares::getSqlPathFromLocal(const QString& local) const {
    if (local.isEmpty())
        return local;
    const QString clean = QDir::cleanPath(local);
    // The first hit is the innermost folder because of the constructor's sort.
    for (const Mapping& mapping : m_mappings)
        if (contains(mapping.local, clean))
            return translate(clean, mapping.local, mapping.repository);
    return local;
}

} // namespace ZUN::Info
