#include "platform/service/RepositoryStore.h"

#include "platform/service/Service.h"

namespace Platform {

namespace {
const QString Repositories = QStringLiteral("repositories");
} // namespace

QString RepositoryStore::key(const QUuid& accountId) {
    return accountId.toString(QUuid::WithBraces).toUpper();
}

QJsonObject RepositoryStore::get(const QJsonObject& state, const QUuid& accountId) {
    return state.value(Repositories).toObject().value(key(accountId)).toObject();
}

void RepositoryStore::put(QJsonObject& state, const QUuid& accountId, const QJsonObject& repository) {
    QJsonObject repositories = state.value(Repositories).toObject();
    if (repository.isEmpty())
        repositories.remove(key(accountId));
    else
        repositories.insert(key(accountId), repository);
    state.insert(Repositories, repositories);
}

QJsonObject RepositoryStore::get(const QUuid& accountId) {
    QJsonObject state;
    if (!Service::instance().state().read(&state))
        return QJsonObject();
    return get(state, accountId);
}

bool RepositoryStore::put(const QUuid& accountId, const QJsonObject& repository, QString* error) {
    if (accountId.isNull()) {
        if (error)
            *error = QStringLiteral("The account id is not valid");
        return false;
    }
    return Service::instance().state().update(
        [&](QJsonObject& state) {
            put(state, accountId, repository);
            return true;
        },
        error);
}

} // namespace Platform
