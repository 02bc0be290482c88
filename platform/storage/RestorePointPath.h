/*
 * Wraps one path string as a value with equality and a JSON form, neither checking nor cleaning
 * it.
 */
#pragma once

#include <QJsonObject>
#include <QString>

namespace ZUN::Info::Repository {

// A path asked about in a restore point.
class RestorePointPath {
public:
    RestorePointPath() = default;
    // Explicit, so a plain QString does not silently become a RestorePointPath.
    explicit RestorePointPath(const QString& path)
        : m_path(path) {}

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Key "Path".
    QJsonObject toJson() const;
    static RestorePointPath fromJson(const QJsonObject& object);

    // Compares the exact text, so "/a" and "/a/" differ.
    bool operator==(const RestorePointPath& other) const { return m_path == other.m_path; }
    bool operator!=(const RestorePointPath& other) const { return !(*this == other); }

private:
    QString m_path;
};

} // namespace ZUN::Info::Repository
