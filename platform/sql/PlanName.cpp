#include "platform/sql/PlanName.h"

#include "platform/sql/Database.h"

#include <QSqlError>
#include <QVariant>

namespace ZUN::SQL {

namespace {

// Runs the prepared query; false, with the database's reason in `error`, when it fails.
bool executed(QSqlQuery& query, QString* error) {
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

} // namespace

QString planIdText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

PlanName::PlanName(const QUuid& planId, const QString& name, int type)
    : m_planId(planId)
    , m_name(name)
    , m_type(type) {}

QMap<QUuid, QSharedPointer<PlanName>> PlanName::select(DatabaseConnection& connection) {
    QMap<QUuid, QSharedPointer<PlanName>> plans;
    QSqlQuery query = connection.query();
    if (!query.exec(QStringLiteral("select plan_id, name, type from plan_name")))
        return plans;
    while (query.next()) {
        const QUuid id(query.value(0).toString());
        if (id.isNull())
            continue;
        plans.insert(id,
                     QSharedPointer<PlanName>::create(id, query.value(1).toString(), query.value(2).toInt()));
    }
    return plans;
}

bool PlanName::find(DatabaseConnection& connection, const QUuid& planId, QSharedPointer<PlanName>* row,
                    QString* error) {
    row->reset();
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("select name, type from plan_name where plan_id = ?"));
    query.addBindValue(planIdText(planId));
    if (!executed(query, error))
        return false;
    if (query.next())
        *row = QSharedPointer<PlanName>::create(planId, query.value(0).toString(), query.value(1).toInt());
    return true;
}

bool PlanName::insertOrReplace(DatabaseConnection& connection, QString* error) const {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("insert or replace into plan_name (plan_id, name, type) values (?, ?, ?)"));
    query.addBindValue(planIdText(m_planId));
    query.addBindValue(m_name.isNull() ? QStringLiteral("") : m_name);
    query.addBindValue(m_type);
    return executed(query, error);
}

bool PlanName::remove(DatabaseConnection& connection, const QUuid& planId, QString* error) {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("delete from plan_name where plan_id = ?"));
    query.addBindValue(planIdText(planId));
    return executed(query, error);
}

} // namespace ZUN::SQL
