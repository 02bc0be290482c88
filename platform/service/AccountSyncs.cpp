#include "platform/service/AccountSyncs.h"

#include "platform/core/Clock.h"
#include "platform/service/StateStore.h"

namespace Platform {

namespace {
const QString SyncsKey = QStringLiteral("accountSyncs");
const QString StartedKey = QStringLiteral("Started");
const QString EndsKey = QStringLiteral("Ends");
} // namespace

bool AccountSyncs::isRunning(const QJsonObject& state, const QString& accountId) {
    const QJsonValue ends = state.value(SyncsKey).toObject().value(accountId).toObject().value(EndsKey);
    return ends.isDouble() && ends.toDouble() > static_cast<double>(Clock::instance().now());
}

bool AccountSyncs::start(StateStore& state, const QString& accountId, QString* error) {
    bool running = false;
    const bool stored = state.update(
        [&](QJsonObject& current) {
            if (isRunning(current, accountId)) {
                running = true;
                return false;
            }
            const qint64 now = Clock::instance().now();
            QJsonObject syncs = current.value(SyncsKey).toObject();
            syncs.insert(accountId, QJsonObject{{StartedKey, static_cast<double>(now)},
                                                {EndsKey, static_cast<double>(now + DurationMs)}});
            current.insert(SyncsKey, syncs);
            return true;
        },
        error);
    if (running && error)
        *error = QStringLiteral("A synchronisation of the account is already running");
    return stored && !running;
}

} // namespace Platform
