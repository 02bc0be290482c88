#pragma once

#include "platform/communication/v2/Repository.h"
#include "platform/core/JsonNumber.h"
#include "platform/storage/ContentObject.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUuid>

#include <limits>
#include <optional>

// Repository requests of the second generation about one generation of a backup set: its restore
// points and their content a page at a time, its deep synchronisation, and the removal of backup
// data. The field names below are the service's.
namespace ZUN::Common::Communication::V2::Repository {

namespace Field {
inline const QString Path = QStringLiteral("path");
inline const QString Limit = QStringLiteral("limit");
inline const QString Offset = QStringLiteral("offset");
inline const QString Password = QStringLiteral("password");
} // namespace Field

// A request about one generation of a backup set.
class GenerationRequest : public BunchRequest {
public:
    void setGenerationId(const QUuid& id) { m_generationId = id; }
    QUuid generationId() const { return m_generationId; }

    QJsonObject toJson() const override {
        QJsonObject fields = BunchRequest::toJson();
        fields.insert(Field::GenerationId, m_generationId.toString(QUuid::WithBraces));
        return fields;
    }

private:
    QUuid m_generationId;
};

// An answer that carries nothing but its kind.
class StatusResponse : public Command::Response {
public:
    bool fromJson(const QJsonObject&) override { return true; }
};

namespace GetRestorePointList {

using Request = GenerationRequest;

// The restore points of the generation, oldest first.
using Response = GetBunchRestorePointList::Response;

} // namespace GetRestorePointList

namespace GetContent {

// A page of one restore point's content: at most `limit` objects from `offset` on, below the path
// when one is set (the whole restore point otherwise).
class Request : public GenerationRequest {
public:
    void setPath(const QString& path) {
        m_path = path;
        m_hasPath = true;
    }
    QString path() const { return m_path; }
    bool hasPath() const { return m_hasPath; }
    // The restore point's start, in UTC.
    void setRestorPoint(const QDateTime& start) { m_restorePoint = start; }
    QDateTime restorPoint() const { return m_restorePoint; }
    void setLimit(int limit) { m_limit = limit; }
    int limit() const { return m_limit; }
    void setOffset(int offset) { m_offset = offset; }
    int offset() const { return m_offset; }

    QJsonObject toJson() const override {
        QJsonObject fields = GenerationRequest::toJson();
        if (m_hasPath)
            fields.insert(Field::Path, m_path);
        fields.insert(Field::RestorePoint, Platform::PlanValues::fromDateTime(m_restorePoint.toUTC()));
        fields.insert(Field::Limit, m_limit);
        fields.insert(Field::Offset, m_offset);
        return fields;
    }

private:
    QString m_path;
    bool m_hasPath = false;
    QDateTime m_restorePoint;
    int m_limit = 0;
    int m_offset = 0;
};

// The page's objects in depth-first order of their paths, and the offset the page starts at.
class Response : public Command::Response {
public:
    QList<ZUN::Info::Repository::ContentObject> objects() const { return m_objects; }
    void setObjects(const QList<ZUN::Info::Repository::ContentObject>& list) { m_objects = list; }
    int offset() const { return m_offset; }
    void setOffset(int offset) { m_offset = offset; }

    bool fromJson(const QJsonObject& data) override {
        const std::optional<qint64> offset =
            Platform::JsonNumber::read(data.value(Field::Offset), std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max(), Field::Offset);
        if (!offset)
            return false;
        m_offset = int(*offset);
        return readList(data, Field::Objects, &m_objects);
    }
    QJsonObject toJson() const {
        return QJsonObject{{Field::Objects, ZUN::Info::Repository::ContentObject::toJson(m_objects)},
                           {Field::Offset, m_offset}};
    }

private:
    QList<ZUN::Info::Repository::ContentObject> m_objects;
    int m_offset = 0;
};

} // namespace GetContent

namespace StartDeepSync {

// Starts the deep synchronisation of the generation; an encrypted one needs its password.
class Request : public GenerationRequest {
public:
    void setPassword(const QString& password) {
        m_password = password;
        m_hasPassword = true;
    }
    QString password() const { return m_password; }
    bool hasPassword() const { return m_hasPassword; }

    QJsonObject toJson() const override {
        QJsonObject fields = GenerationRequest::toJson();
        if (m_hasPassword)
            fields.insert(Field::Password, m_password);
        return fields;
    }

private:
    QString m_password;
    bool m_hasPassword = false;
};

class Response : public StatusResponse {};

} // namespace StartDeepSync

namespace RemoveDataBunch {

using Request = BunchRequest;
class Response : public StatusResponse {};

} // namespace RemoveDataBunch

namespace RemoveDataGeneration {

using Request = GenerationRequest;
class Response : public StatusResponse {};

} // namespace RemoveDataGeneration

} // namespace ZUN::Common::Communication::V2::Repository
