#pragma once

#include "platform/sql/PlanName.h"

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QUuid>

namespace Platform {

// The product database's part of a plan change: the name and kind of each plan the change stores
// (table plan_name of db/zun.db), by which the diagnostic summary names the sessions of a plan
// long after it is gone. The rows are written in one transaction under the state's lock before the
// state is written, so that a database that does not take them refuses the change while nothing
// else has changed; the rows they replace are read first, so that a change that then does not land
// puts them back as they were.
class PlanNameChange {
public:
    // Records the names in one transaction; false, with the database's reason, when it does not
    // commit (then none of them is recorded).
    bool record(const QList<ZUN::SQL::PlanName>& names, QString* error);
    // Puts the rows of these plans, of those record() recorded, back as they were before: the
    // previous name and kind, or no row. Rows that cannot be put back are logged.
    void putBack(const QList<QUuid>& ids);
    // As putBack() for every plan record() recorded.
    void putBackAll();

private:
    // The row each recorded plan had before, null for none.
    QHash<QUuid, QSharedPointer<ZUN::SQL::PlanName>> m_before;
};

} // namespace Platform
