/*
 * Keeps the table of secret option names and answers lookups in it. Both methods share one list,
 * which is built from the table at the first call.
 */
#include "common/SecretOptions.h"

namespace ZUN::CLI {

namespace {

// Every name that some command of either mode declares secret, in sorted order.
const char* const Names[] = {"a",
                             "access-key",
                             "application-key",
                             "auth-code",
                             "c",
                             "decryption-password",
                             "delete-version-older-age",
                             "encryption-hint",
                             "encryption-password",
                             "h",
                             "hint",
                             "k",
                             "key-id",
                             "newname",
                             "p",
                             "password",
                             "private-key",
                             "refresh-token",
                             "remove-password",
                             "s",
                             "secret-key",
                             "shared-key"};

} // namespace

const QStringList& SecretOptions::names() {
    // The static list is filled once, and C++ guarantees that this happens only once even with
    // several threads. Callers get a reference that stays valid while the program runs.
    static const QStringList names = [] {
        QStringList list;
        for (const char* name : Names)
            list.append(QLatin1String(name));
        return list;
    }();
    return names;
}

bool SecretOptions::contains(const QString& name) {
    // The match is exact and case-sensitive, so dashes must be removed first: "password" is found,
    // "--password" is not.
    return names().contains(name);
}

} // namespace ZUN::CLI
