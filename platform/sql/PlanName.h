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
    // The row of the plan `planId` in `*row`, null when the database has none; false (with the
    // database's reason) when the query fails.
    static bool find(DatabaseConnection& connection, const QUuid& planId, QSharedPointer<PlanName>* row,
                     QString* error = nullptr);
    // Adds the plan or renames it; false (with the database's reason) when the statement fails.
    bool insertOrReplace(DatabaseConnection& connection, QString* error = nullptr) const;
    // Forgets the plan's row, when there is one; false (with the database's reason) when the
    // statement fails.
    static bool remove(DatabaseConnection& connection, const QUuid& planId, QString* error = nullptr);

private:
    QUuid m_planId;
    QString m_name;
    int m_type;
};

// Plan ids are kept as their 36 characters, without braces.
QString planIdText(const QUuid& id);

} // namespace ZUN::SQL
