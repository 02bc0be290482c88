#include "platform/sql/Destination.h"

#include "platform/sql/Database.h"

#include <QJsonDocument>
#include <QVariant>

namespace ZUN::SQL {

namespace {

const QString TimeFormat = QStringLiteral("yyyyMMddhhmmss");

QSharedPointer<Destination> fromRow(const QSqlQuery& query) {
    auto destination = QSharedPointer<Destination>::create();
    QDateTime sync = QDateTime::fromString(query.value(2).toString(), TimeFormat);
    sync.setTimeSpec(Qt::UTC);
    destination->setLastSyncTime(sync);
    destination->setFileCount(query.value(3).toULongLong());
    destination->setFolderCount(query.value(4).toULongLong());
    destination->setUsedSpace(query.value(5).toULongLong());
    return destination;
}

} // namespace

QString Destination::locationOf(const QJsonObject& parameters) {
    // Keys of the storage-account parameter object that say where the data lies.
    const QString path = parameters.value(QStringLiteral("Path")).toVariant().toString();
    const QString container = parameters.value(QStringLiteral("ContainerName")).toVariant().toString();
    if (path.isEmpty() && container.isEmpty())
        return QString();
    const QJsonObject identity{
        {QStringLiteral("Path"), path},
        {QStringLiteral("ContainerName"), container},
        {QStringLiteral("BackupPrefix"),
         parameters.value(QStringLiteral("BackupPrefix")).toVariant().toString()},
    };
    return QString::fromUtf8(QJsonDocument(identity).toJson(QJsonDocument::Compact));
}

QSharedPointer<Destination> Destination::selectOrInsert(const QJsonObject& parameters,
                                                        DatabaseConnection& connection) {
    const QString location = locationOf(parameters);
    if (location.isEmpty() || !connection.isOpen())
        return {};
    const QString select =
        QStringLiteral("select id, location, last_sync_time_utc, file_count, folder_count, "
                       "used_space from destinations where location = ?");
    QSqlQuery query = connection.query();
    for (int attempt = 0; attempt < 2; ++attempt) {
        query.prepare(select);
        query.addBindValue(location);
        if (!query.exec())
            return {};
        if (query.next()) {
            auto destination = fromRow(query);
            destination->m_id = query.value(0).toLongLong();
            destination->m_location = location;
            return destination;
        }
        query.prepare(QStringLiteral("insert or ignore into destinations (location) values (?)"));
        query.addBindValue(location);
        if (!query.exec())
            return {};
    }
    return {};
}

bool Destination::update(DatabaseConnection& connection) const {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("update destinations set last_sync_time_utc = ?, file_count = ?, "
                                 "folder_count = ?, used_space = ? where location = ?"));
    query.addBindValue(m_lastSyncTime.isValid() ? m_lastSyncTime.toUTC().toString(TimeFormat) : QString());
    query.addBindValue(QVariant::fromValue<qulonglong>(m_fileCount));
    query.addBindValue(QVariant::fromValue<qulonglong>(m_folderCount));
    query.addBindValue(QVariant::fromValue<qulonglong>(m_usedSpace));
    query.addBindValue(m_location);
    return query.exec() && query.numRowsAffected() == 1;
}

} // namespace ZUN::SQL
