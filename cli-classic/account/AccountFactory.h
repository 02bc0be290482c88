#pragma once

#include "cli-classic/account/AccountBase.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>

namespace Cli::Account {

// The storage-type words that addaccount takes after -st, in lower case.
extern const QMap<QString, int> NameToType;

// Makes the account object of a storage type. A type no class serves gives a plain Base of
// type -1, whose parse reports the unknown type; the result is never null.
class Factory {
public:
    // The word is looked up exactly; callers lower-case it first.
    static QSharedPointer<Base> create(const QString& word);
    static QSharedPointer<Base> create(int type);
};

} // namespace Cli::Account
