#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>

namespace ZUN::Info::Repository {

// A backup set in an account's repository: the data one backup plan wrote.
class Bunch {
public:
    Bunch() = default;
    Bunch(const QUuid& id, const QString& displayName)
        : m_id(id)
        , m_displayName(displayName) {}

    QUuid id() const { return m_id; }
    void setId(const QUuid& id) { m_id = id; }

    QString displayName() const { return m_displayName; }
    void setDisplayName(const QString& name) { m_displayName = name; }

    // Keys "ID" (braced) and "DisplayName".
    QJsonObject toJson() const;
    static Bunch fromJson(const QJsonObject& object);

    bool operator==(const Bunch& other) const {
        return m_id == other.m_id && m_displayName == other.m_displayName;
    }
    bool operator!=(const Bunch& other) const { return !(*this == other); }

private:
    QUuid m_id;
    QString m_displayName;
};

} // namespace ZUN::Info::Repository
