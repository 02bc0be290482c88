/*
 * Adds or edits an account that stores into a folder. process collects folder and prefix and hands
 * over to updateAccount; cloudConfig completes a folder left out of an edit from the stored
 * account, and initParams writes it out, so cloudConfig must have run first.
 */
#include "cli-gen2/account/FileSystemAccount.h"

#include "definitions/StorageAccountConfigFormat.h"

namespace ZUN::CLI {

namespace {
const QString PathKey = QStringLiteral("Path");
}

FileSystemAccount::FileSystemAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType,
                                     QObject* parent)
    : BaseAccount(row, commandType, parent) {
    // An edit gets no default prefix, so that leaving the option out is not taken as a new value.
    if (isAdd())
        prefixValue = defaultPrefix();
    addOption(folderPathOption, true);
    addOption(prefixOption, true);
}

int FileSystemAccount::process(const QStringList& args) {
    const int result = BaseAccount::process(args);
    if (result != ProcessStarted)
        return result;
    if (isAdd()) {
        // A new account has no stored folder to fall back on, so the option is mandatory for add
        // alone.
        if (!setMandatoryOption(folderPathOption, folderPathValue))
            return ProcessUnknownCommand;
    } else {
        setOptionalOption(folderPathOption, folderPathValue);
    }
    setOptionalOption(prefixOption, prefixValue);
    return updateAccount();
}

QMap<QString, QVariant> FileSystemAccount::cloudConfig() {
    QMap<QString, QVariant> config = BaseAccount::cloudConfig();
    fillFromStored(folderPathValue, PathKey);
    return config;
}

QJsonObject FileSystemAccount::initParams() {
    QJsonObject params = BaseAccount::initParams();
    params.insert(PathKey, folderPathValue.toString());
    return params;
}

} // namespace ZUN::CLI
