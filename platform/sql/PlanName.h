#pragma once

#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

namespace ZUN::SQL {

class DatabaseConnection;

// A plan as the database remembers it: sessions outlive their plan, and this row keeps the name
// and kind of a plan that has since been removed. `type()` is the plan's subtype (1 backup,
// 2 restore).
class PlanName {
public:
    PlanName(const QUuid& planId, const QString& name, int type);

    QUuid planId() const { return m_planId; }
    QString name() const { return m_name; }
    int type() const { return m_type; }

    // Every plan the database knows; empty when the query fails.
    static QMap<QUuid, QSharedPointer<PlanName>> select(DatabaseConnection& connection);
    // Adds the plan or renames it.
    bool insertOrReplace(DatabaseConnection& connection) const;

private:
    QUuid m_planId;
    QString m_name;
    int m_type;
};

// Plan ids are kept as their 36 characters, without braces.
QString planIdText(const QUuid& id);

} // namespace ZUN::SQL
