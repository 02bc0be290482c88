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
    // Removes the account's synchronisation from the state, handing it to `removed` (empty when it
    // had none, and nothing is written); false with the reason when the state cannot be written.
    static bool remove(StateStore& state, const QString& accountId, QJsonObject* removed, QString* error);
    // Puts back what remove() took, unless the account has another by now.
    static bool restore(StateStore& state, const QString& accountId, const QJsonObject& removed,
                        QString* error);
};

} // namespace Platform
