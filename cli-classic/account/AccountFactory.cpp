/*
 * Turns a storage-type word or number into the account object that handles it. Both lookups end in
 * the overload taking a provider row, which picks the class by family, so the rule for unserved
 * types sits in one place.
 */
#include "cli-classic/account/AccountFactory.h"

#include "cli-classic/account/Azure.h"
#include "cli-classic/account/BackBlaze.h"
#include "cli-classic/account/FileSystem.h"
#include "cli-classic/account/Google.h"
#include "cli-classic/account/OpenStack.h"
#include "cli-classic/account/S3Compatible.h"
#include "cli-classic/account/SFtp.h"
#include "definitions/CloudTypes.h"

namespace Cli::Account {

// Built from the provider table during static initialisation, so other static initialisers should
// not rely on it. Several words may lead to one type.
const QMap<QString, int> NameToType = [] {
    QMap<QString, int> types;
    for (const KOR::Cloud::ProviderRow& row : KOR::Cloud::Providers) {
        for (const QString& word : KOR::Cloud::wordsOf(row.optionNames))
            types.insert(word, static_cast<int>(row.type));
    }
    return types;
}();

QSharedPointer<Base> Factory::create(const QString& word) {
    return create(NameToType.value(word, -1));
}

QSharedPointer<Base> Factory::create(int type) {
    return create(KOR::Cloud::providerOf(static_cast<KOR::Cloud::Type>(type)));
}

QSharedPointer<Base> Factory::create(const KOR::Cloud::ProviderRow* row) {
    using KOR::Cloud::Family;
    // The null test must come first, since the second test reads the row.
    if (row == nullptr || row->optionNames[0] == nullptr)
        return QSharedPointer<Base>::create(-1);
    const int type = static_cast<int>(row->type);
    switch (row->family) {
    case Family::FileSystem:
        return QSharedPointer<FileSystem>::create(type);
    case Family::AzureBlob:
        return QSharedPointer<Azure>::create(type);
    case Family::GoogleStorage:
        return QSharedPointer<Google>::create(type);
    case Family::BackBlaze:
        return QSharedPointer<BackBlaze>::create(type);
    case Family::Sftp:
        return QSharedPointer<SFtp>::create(type);
    // Both families share one class, which receives the whole row instead of just the type number.
    case Family::AmazonS3:
    case Family::S3Compatible:
        return QSharedPointer<S3Compatible>::create(*row);
    case Family::OpenStack:
        return QSharedPointer<OpenStack>::create(type);
    // Managed accounts cannot be made here and end like an unknown type.
    case Family::Managed:
        break;
    }
    return QSharedPointer<Base>::create(-1);
}

} // namespace Cli::Account
