#include "platform/service/PlanNameChange.h"

#include "platform/core/KorDebug.h"
#include "platform/sql/Database.h"

#include <memory>

namespace Platform {

namespace {

using ZUN::SQL::DatabaseConnection;
using ZUN::SQL::PlanName;

// A connection to the product database, which is set up when it is not; null, with the reason,
// when it cannot be opened.
std::unique_ptr<DatabaseConnection> opened(QString* error) {
    if (!ZUN::SQL::Database::init(error))
        return nullptr;
    auto connection = std::make_unique<DatabaseConnection>(ZUN::SQL::DatabasePool::defaultPool());
    if (connection->isOpen())
        return connection;
    *error = connection->lastErrorText();
    return nullptr;
}

// Commits the connection's transaction; false, with the reason, when it does not commit (a journal
// left behind is rolled back by the next connection that opens the file).
bool committed(DatabaseConnection& connection, QString* error) {
    if (connection.database().commit())
        return true;
    *error = connection.lastErrorText();
    connection.database().rollback();
    return false;
}

} // namespace

bool PlanNameChange::record(const QList<PlanName>& names, QString* error) {
    if (names.isEmpty())
        return true;
    const std::unique_ptr<DatabaseConnection> connection = opened(error);
    if (!connection || !connection->beginWrite(error))
        return false;
    QHash<QUuid, QSharedPointer<PlanName>> before;
    for (const PlanName& name : names) {
        QSharedPointer<PlanName> row;
        if (!PlanName::find(*connection, name.planId(), &row, error) ||
            !name.insertOrReplace(*connection, error)) {
            connection->database().rollback();
            return false;
        }
        before.insert(name.planId(), row);
    }
    if (!committed(*connection, error))
        return false;
    // A plan recorded twice keeps the row it had before the first time.
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!m_before.contains(it.key()))
            m_before.insert(it.key(), it.value());
    }
    return true;
}

void PlanNameChange::putBack(const QList<QUuid>& ids) {
    QList<QUuid> recorded;
    for (const QUuid& id : ids) {
        if (m_before.contains(id))
            recorded.append(id);
    }
    if (recorded.isEmpty())
        return;
    QString error;
    const std::unique_ptr<DatabaseConnection> connection = opened(&error);
    bool undone = connection && connection->beginWrite(&error);
    for (int i = 0; undone && i < recorded.size(); ++i) {
        const QSharedPointer<PlanName> row = m_before.value(recorded.at(i));
        undone = row ? row->insertOrReplace(*connection, &error)
                     : PlanName::remove(*connection, recorded.at(i), &error);
    }
    if (undone)
        undone = committed(*connection, &error);
    else if (connection)
        connection->database().rollback();
    for (const QUuid& id : recorded) {
        if (undone)
            m_before.remove(id);
        else
            KOR::KorDebug("ZUN").warning()
                << "The name of the plan " << ZUN::SQL::planIdText(id) << " cannot be put back: " << error;
    }
}

void PlanNameChange::putBackAll() {
    putBack(m_before.keys());
}

} // namespace Platform
