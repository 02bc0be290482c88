/*
 * Rewrites an "account edit" command line so that it carries the storage-type word of the account
 * it means. insertTypeWords counts on applies having accepted the line first, because it inserts
 * at position 2, right after the two words checked there.
 */
#include "cli-gen2/AccountEditLookup.h"

#include "cli-gen2/CommandBase.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CliTables.h"

#include <QJsonObject>

namespace ZUN::CLI::AccountEditLookup {

namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;

namespace {
// The word after the first of the two option spellings found, short form first.
bool optionValue(const QStringList& arguments, const QString& shortName, const QString& longName,
                 QString* value) {
    int index = arguments.indexOf(shortName);
    if (index < 0)
        index = arguments.indexOf(longName);
    if (index < 0)
        return false;
    // An option that is the last word still counts as found but leaves the value null, which lets
    // the caller tell it from an absent one.
    if (index + 1 < arguments.size())
        *value = arguments.at(index + 1);
    return true;
}
} // namespace

bool applies(const QStringList& arguments) {
    return arguments.size() >= 2 && arguments.at(0) == CommandBase::Account &&
           arguments.at(1) == CommandBase::Edit;
}

Outcome insertTypeWords(QStringList& arguments, const QJsonArray& accounts) {
    if (accounts.isEmpty())
        return Done;
    QString name;
    QString id;
    const bool hasName =
        optionValue(arguments, QStringLiteral("-n"), QStringLiteral("--name"), &name) && !name.isNull();
    const bool hasIdOption = optionValue(arguments, QStringLiteral("-i"), QStringLiteral("--id"), &id);
    if (!hasName && hasIdOption && id.isNull())
        return CanNotFindAccount;
    // A bare 36-character id grows to 38 with the braces; an id that was not given stays null.
    const QString idKey = id.size() == 36 ? QLatin1Char('{') + id + QLatin1Char('}') : id;
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        if (account.isEmpty())
            continue;
        const auto type = static_cast<KOR::Cloud::Type>(account.value(Reply::Type).toInt());
        const QString displayName = account.value(Reply::DisplayName).toString();
        const QString accountId = account.value(Reply::ID).toString();
        // The null checks matter because Qt treats a null string as equal to an empty one: without
        // them, a missing option would match an account whose field is empty.
        if ((!name.isNull() && name == displayName) || (!idKey.isNull() && idKey == accountId))
            arguments.insert(2, TypeToName.value(type));
    }
    return Done;
}

} // namespace ZUN::CLI::AccountEditLookup
