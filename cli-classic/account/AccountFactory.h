#pragma once

#include "cli-classic/account/AccountBase.h"
#include "definitions/CloudTypes.h"

#include <QMap>
#include <QSharedPointer>
#include <QString>

namespace Cli::Account {

// The storage-type words that addaccount takes after -st, in lower case.
extern const QMap<QString, int> NameToType;

// Makes the account object of a storage type, of the class of its family. A type no class serves
// gives a plain Base of type -1, whose parse reports the unknown type; the result is never null.
class Factory {
public:
    // The word is looked up exactly; callers lower-case it first.
    static QSharedPointer<Base> create(const QString& word);
    static QSharedPointer<Base> create(int type);
    // Only a row that names option words is served.
    static QSharedPointer<Base> create(const KOR::Cloud::ProviderRow* row);
};

} // namespace Cli::Account
