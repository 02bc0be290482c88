/*
 * Keeps one entry per account in the state object and decides from the clock alone whether it
 * still runs, so an entry whose end has passed needs no clearing. start(), remove() and restore()
 * each look and change inside one StateStore::update() call, whose callback answers false when
 * there is nothing to change. Flags set in the callback then tell such a refusal from a state that
 * could not be read or written.
 */
#include "platform/service/AccountSyncs.h"

#include "platform/core/Clock.h"
#include "platform/service/StateStore.h"

namespace Platform {

namespace {
const QString SyncsKey = QStringLiteral("accountSyncs");
const QString StartedKey = QStringLiteral("Started");
const QString EndsKey = QStringLiteral("Ends");
} // namespace

// A missing key or entry falls through as an empty object to an end that is no number, hence not
// running.
bool AccountSyncs::isRunning(const QJsonObject& state, const QString& accountId) {
    const QJsonValue ends = state.value(SyncsKey).toObject().value(accountId).toObject().value(EndsKey);
    return ends.isDouble() && ends.toDouble() > static_cast<double>(Clock::instance().now());
}

// Started at 10000, an entry ends at 13000: another start is refused at 12999 and replaces the
// entry at 13000.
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

bool AccountSyncs::remove(StateStore& state, const QString& accountId, QJsonObject* removed, QString* error) {
    *removed = QJsonObject();
    // The state may not be read at all: then the change never sees it.
    bool examined = false;
    bool found = false;
    const bool stored = state.update(
        [&](QJsonObject& current) {
            examined = true;
            QJsonObject syncs = current.value(SyncsKey).toObject();
            found = syncs.contains(accountId);
            if (!found)
                return false;
            *removed = syncs.take(accountId).toObject();
            // The last entry takes the whole key with it, leaving no empty object behind.
            if (syncs.isEmpty())
                current.remove(SyncsKey);
            else
                current.insert(SyncsKey, syncs);
            return true;
        },
        error);
    // The entry is still in the state then, so the caller gets nothing to put back.
    if (!stored)
        *removed = QJsonObject();
    return stored || (examined && !found);
}

bool AccountSyncs::restore(StateStore& state, const QString& accountId, const QJsonObject& removed,
                           QString* error) {
    if (removed.isEmpty())
        return true;
    bool examined = false;
    bool taken = false;
    const bool stored = state.update(
        [&](QJsonObject& current) {
            examined = true;
            QJsonObject syncs = current.value(SyncsKey).toObject();
            taken = syncs.contains(accountId);
            if (taken)
                return false;
            syncs.insert(accountId, removed);
            current.insert(SyncsKey, syncs);
            return true;
        },
        error);
    // An entry made in the meantime wins, and that counts as success.
    return stored || (examined && taken);
}

} // namespace Platform
