/*
 * Builds the JSON fields for queries about an account's backup sets, generations and restore
 * points, and reads the answers into lists of records. The requests form a chain of classes: each
 * derived toJson() starts from its base's fields and adds its own, so the account id goes out with
 * every one. The responses leave the parsing to readList() and the writing to writeList(), which
 * share the names in Field. Both templates work with any record type that has a static fromJson()
 * and a toJson().
 */
#pragma once

#include "definitions/CommandIds.h"
#include "platform/communication/V2Command.h"
#include "platform/plan/PlanValues.h"
#include "platform/storage/Bunch.h"
#include "platform/storage/Generation.h"
#include "platform/storage/RestorePoint.h"
#include "platform/storage/RestorePointPath.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// Repository queries of the second generation: what an account's repository holds. The field
// names below are the service's.
namespace ZUN::Common::Communication::V2::Repository {

namespace Field {
inline const QString ConnectionId = QStringLiteral("connectionId");
inline const QString BunchId = QStringLiteral("bunchId");
inline const QString GenerationId = QStringLiteral("generationId");
// In a request this names a single restore point by its start, while restorePointList carries
// whole records in an answer.
inline const QString RestorePoint = QStringLiteral("restorePoint");
inline const QString Paths = QStringLiteral("paths");
inline const QString BunchList = QStringLiteral("bunchList");
inline const QString GenerationList = QStringLiteral("generationList");
inline const QString RestorePointList = QStringLiteral("restorePointList");
inline const QString Objects = QStringLiteral("objects");
inline const QString NotExistObjects = QStringLiteral("notExistObjects");
} // namespace Field

// Reads a list of records; false when the field is no array of objects.
template <class Record> bool readList(const QJsonObject& data, const QString& field, QList<Record>* list) {
    // An absent field gives an undefined value and is refused like one of the wrong kind; an empty
    // array is accepted and empties the caller's list.
    const QJsonValue value = data.value(field);
    if (!value.isArray())
        return false;
    // Collecting apart from the caller's list makes the read all or nothing. With an object
    // followed by the number 3, the first entry is read, the second returns false, and the
    // caller's list keeps its former content.
    QList<Record> records;
    for (const QJsonValue& entry : value.toArray()) {
        if (!entry.isObject())
            return false;
        // Only the kind of the entry is checked here. Record::fromJson() gives back a record and
        // no verdict, so odd or absent fields inside an entry do not make readList() fail.
        records.append(Record::fromJson(entry.toObject()));
    }
    *list = records;
    return true;
}

// Keeps the order of the list. An empty list becomes an empty array and not an absent field, which
// matters because readList() refuses an answer without the field.
template <class Record> QJsonArray writeList(const QList<Record>& list) {
    QJsonArray array;
    for (const Record& record : list)
        array.append(record.toJson());
    return array;
}

// A request about one account's repository.
class ConnectionRequest : public Command::Request {
public:
    void setConnectionId(const QUuid& id) { m_connectionId = id; }
    QUuid connectionId() const { return m_connectionId; }

    QJsonObject toJson() const override {
        // An id that was never set is not left out: it goes out as the all-zero braced text.
        return QJsonObject{{Field::ConnectionId, m_connectionId.toString(QUuid::WithBraces)}};
    }

private:
    QUuid m_connectionId;
};

// A request about one backup set of an account.
class BunchRequest : public ConnectionRequest {
public:
    void setBunchId(const QUuid& id) { m_bunchId = id; }
    QUuid bunchId() const { return m_bunchId; }

    QJsonObject toJson() const override {
        // Calling the base first brings in the connection id; without it the request would name a
        // backup set but no account.
        QJsonObject fields = ConnectionRequest::toJson();
        fields.insert(Field::BunchId, m_bunchId.toString(QUuid::WithBraces));
        return fields;
    }

private:
    QUuid m_bunchId;
};

namespace GetBunchList {

using Request = ConnectionRequest;

// The account's backup sets in the service's order.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Repository::Bunch> bunchList() const { return m_bunchList; }
    void setBunchList(const QList<ZUN::Info::Repository::Bunch>& list) { m_bunchList = list; }

    // The member is handed over directly, which is sound because readList() assigns it only on
    // success; a refused answer leaves the previous list in place.
    bool fromJson(const QJsonObject& data) override { return readList(data, Field::BunchList, &m_bunchList); }
    QJsonObject toJson() const { return QJsonObject{{Field::BunchList, writeList(m_bunchList)}}; }

private:
    QList<ZUN::Info::Repository::Bunch> m_bunchList;
};

} // namespace GetBunchList

namespace GetBunchRestorePointList {

using Request = BunchRequest;

// Every restore point of the backup set, oldest first.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Repository::RestorePoint> restorePointList() const { return m_restorePointList; }
    void setRestorePointList(const QList<ZUN::Info::Repository::RestorePoint>& list) {
        m_restorePointList = list;
    }

    bool fromJson(const QJsonObject& data) override {
        // Nothing here sorts: the points keep the order of the array, so the oldest-first order
        // rests on the answer itself. The same holds for the generation list below.
        return readList(data, Field::RestorePointList, &m_restorePointList);
    }
    QJsonObject toJson() const {
        return QJsonObject{{Field::RestorePointList, writeList(m_restorePointList)}};
    }

private:
    QList<ZUN::Info::Repository::RestorePoint> m_restorePointList;
};

} // namespace GetBunchRestorePointList

namespace GetGenerationList {

using Request = BunchRequest;

// The generations of the backup set, oldest first.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Repository::Generation> generationList() const { return m_generationList; }
    void setGenerationList(const QList<ZUN::Info::Repository::Generation>& list) { m_generationList = list; }

    bool fromJson(const QJsonObject& data) override {
        return readList(data, Field::GenerationList, &m_generationList);
    }
    QJsonObject toJson() const { return QJsonObject{{Field::GenerationList, writeList(m_generationList)}}; }

private:
    QList<ZUN::Info::Repository::Generation> m_generationList;
};

} // namespace GetGenerationList

namespace GetRestorePointPaths {

// Asks which of the paths one restore point (of a generation, by its start in UTC) holds.
class Request : public BunchRequest {
public:
    void setGenerationId(const QUuid& id) { m_generationId = id; }
    QUuid generationId() const { return m_generationId; }
    void setRestorePoint(const QDateTime& start) { m_restorePoint = start; }
    QDateTime restorePoint() const { return m_restorePoint; }
    void setPaths(const QStringList& paths) { m_paths = paths; }
    QStringList paths() const { return m_paths; }

    QJsonObject toJson() const override {
        // A restore point is singled out by four values together: the account and backup set,
        // which come from the base, and the generation and start added here.
        QJsonObject fields = BunchRequest::toJson();
        fields.insert(Field::GenerationId, m_generationId.toString(QUuid::WithBraces));
        // The setter keeps the time as it was given and this class converts no time zone itself;
        // the text form is left to PlanValues.
        fields.insert(Field::RestorePoint, Platform::PlanValues::fromDateTime(m_restorePoint));
        // The field is written even when no path was set, then as an empty array.
        fields.insert(Field::Paths, QJsonArray::fromStringList(m_paths));
        return fields;
    }

private:
    QUuid m_generationId;
    QDateTime m_restorePoint;
    QStringList m_paths;
};

// The asked paths the restore point holds, and those it does not, each in the order asked.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Repository::RestorePointPath> objects() const { return m_objects; }
    void setObjects(const QList<ZUN::Info::Repository::RestorePointPath>& list) { m_objects = list; }
    QList<ZUN::Info::Repository::RestorePointPath> notExistObjects() const { return m_notExistObjects; }
    void setNotExistObjects(const QList<ZUN::Info::Repository::RestorePointPath>& list) {
        m_notExistObjects = list;
    }

    bool fromJson(const QJsonObject& data) override {
        // Both fields must be there as arrays, even if one is empty: an answer with only "objects"
        // is refused. The second list is read after the first has been stored, so on false the
        // record may hold a new m_objects beside an old m_notExistObjects and must not be used.
        // Command::responseOf() drops it in that case.
        return readList(data, Field::Objects, &m_objects) &&
               readList(data, Field::NotExistObjects, &m_notExistObjects);
    }
    QJsonObject toJson() const {
        // Both fields are written even when a list is empty, since fromJson() accepts no answer
        // that lacks one of them.
        return QJsonObject{{Field::Objects, writeList(m_objects)},
                           {Field::NotExistObjects, writeList(m_notExistObjects)}};
    }

private:
    QList<ZUN::Info::Repository::RestorePointPath> m_objects;
    QList<ZUN::Info::Repository::RestorePointPath> m_notExistObjects;
};

} // namespace GetRestorePointPaths

} // namespace ZUN::Common::Communication::V2::Repository
