#pragma once

#include <QJsonObject>
#include <QString>

namespace Platform {

class StateStore;

// Synchronisations of account repositories, kept in the service's state under "accountSyncs":
// per account id the start and the simulated end (milliseconds, from the installed clock). A
// synchronisation runs until its end has passed.
class AccountSyncs {
public:
    static constexpr int DurationMs = 3000;

    // Starts one; false with the reason when one is running for the account or the state cannot
    // be written.
    static bool start(StateStore& state, const QString& accountId, QString* error);
    static bool isRunning(const QJsonObject& state, const QString& accountId);
};

} // namespace Platform
