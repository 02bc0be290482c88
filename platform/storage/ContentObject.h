#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ZUN::Info::Repository {

// One entry of a restore point's content listing: its path and what it is (a file or a folder).
class ContentObject {
public:
    ContentObject() = default;
    ContentObject(const QString& path, const QString& typeName)
        : m_path(path)
        , m_typeName(typeName) {}

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    QString typeName() const { return m_typeName; }
    void setTypeName(const QString& name) { m_typeName = name; }

    // Keys "Path" and "TypeName".
    QJsonObject toJson() const;
    static ContentObject fromJson(const QJsonObject& object);
    // The toJson() forms of the objects, in their order: a page of many objects made in one go
    // rather than member by member.
    static QJsonArray toJson(const QList<ContentObject>& objects);

    bool operator==(const ContentObject& other) const {
        return m_path == other.m_path && m_typeName == other.m_typeName;
    }
    bool operator!=(const ContentObject& other) const { return !(*this == other); }

private:
    QString m_path;
    QString m_typeName;
};

} // namespace ZUN::Info::Repository
