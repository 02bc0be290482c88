#include "definitions/ContentFormat.h"
#include "platform/service/AccountStore.h"
#include "platform/service/Repository.h"
#include "platform/service/Service.h"

#include <QJsonArray>
#include <QMap>
#include <QUuid>

namespace Platform {

namespace {

namespace Content = ZUN::Common::Communication::Commands::Format::Content;
namespace DataType = Content::DataType;

QString nameOf(const QString& path) {
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// The stand-in service compresses nothing; a restore point says whether its run encrypted.
QJsonObject element(int type, const Repository::Stored& stored) {
    QJsonObject element{{DataType::Type, type}, {DataType::Name, nameOf(stored.entry.path)}};
    if (type == DataType::TypeValue::Folder)
        return element;
    element.insert(DataType::Size, stored.entry.size);
    element.insert(DataType::DateModifiedUtc,
                   stored.entry.modified.isValid()
                       ? stored.entry.modified.toUTC().toString(DataType::DatePattern)
                       : QString());
    element.insert(DataType::IsCompressed, 0);
    element.insert(DataType::IsEncrypted,
                   stored.restorePoint.value(QStringLiteral("IsEncrypted")).toBool() ? 1 : 0);
    return element;
}

// Every name under the folder in any restore point, as the newest restore point that holds it has
// it, in path order.
QJsonArray folderListing(const QList<Repository::Stored>& children) {
    QMap<QString, const Repository::Stored*> newest;
    for (const Repository::Stored& child : children)
        newest.insert(child.entry.path, &child);
    QJsonArray listing;
    for (const Repository::Stored* child : qAsConst(newest))
        listing.append(
            element(child->entry.folder ? DataType::TypeValue::Folder : DataType::TypeValue::File, *child));
    return listing;
}

// A file that the next run found unchanged (same size and modification time) is the version it
// already had; a change, also back to what it was before, is a new one.
QJsonArray versionListing(const QList<Repository::Stored>& occurrences) {
    QJsonArray listing;
    const Repository::Stored* previous = nullptr;
    for (const Repository::Stored& stored : occurrences) {
        if (stored.entry.folder)
            continue;
        if (!previous || previous->entry.size != stored.entry.size ||
            previous->entry.modified != stored.entry.modified)
            listing.append(element(DataType::TypeValue::Version, stored));
        previous = &stored;
    }
    return listing;
}

} // namespace

// The content of an account's backups across all its restore points, read from the repository
// tables; an account the service does not know is refused.
void registerAccountContentHandlers(Service& service) {
    const Repository& repositories = service.parts().repository();
    service.addClassic(Content::Name, [&repositories](const QJsonObject& params) {
        const QString text = params.value(Content::Request::Id).toString();
        const QUuid account(text);
        if (account.isNull())
            throw ServiceError{QStringLiteral("The account id is not valid: ") + text};
        if (AccountStore::find(text).isEmpty())
            throw ServiceError{QStringLiteral("Unknown account ID: ") + Service::idText(account)};
        const QString path = params.value(Content::Request::Path).toString();
        QList<Repository::Stored> found;
        QString error;
        const bool versions = params.value(Content::Request::Versions).toBool();
        const bool read = versions ? repositories.occurrences(account, path, &found, &error)
                                   : repositories.children(account, path, &found, &error);
        if (!read)
            throw ServiceError{error};
        return QJsonObject{{Content::Reply::Key, versions ? versionListing(found) : folderListing(found)}};
    });
}

} // namespace Platform
