#include "platform/sql/PlanName.h"

#include "platform/sql/Database.h"

#include <QVariant>

namespace ZUN::SQL {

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

bool PlanName::insertOrReplace(DatabaseConnection& connection) const {
    QSqlQuery query = connection.query();
    query.prepare(QStringLiteral("insert or replace into plan_name (plan_id, name, type) values (?, ?, ?)"));
    query.addBindValue(planIdText(m_planId));
    query.addBindValue(m_name.isNull() ? QStringLiteral("") : m_name);
    query.addBindValue(m_type);
    return query.exec();
}

} // namespace ZUN::SQL
