/*
 * Keeps one proxy choice for network accounts and moves it between the -proxy style option, the
 * stored settings and the configuration given to the cloud library. Each method lets Base do its
 * part first and then handles useProxy.
 */
#include "cli-classic/account/BaseNetwork.h"

#include "cli-classic/account/AccountOptionNames.h"
#include "common/CommonHelpers.h"
#include "definitions/CloudConfig.h"
#include "definitions/StorageAccountConfigFormat.h"

namespace Cli::Account {

namespace {
const QString& ProxyOption = Cli::Command::Account::OptionName::Common::UseProxy;
const QString& StoredProxy = ZUN::Info::StorageAccountConfigFormat::Network::UseProxy;
} // namespace

BaseNetwork::BaseNetwork(int type)
    : Base(type) {}

bool BaseNetwork::parse(const QMap<QString, QString>& options) {
    if (!Base::parse(options))
        return false;
    if (has(options, ProxyOption)) {
        const QString value = options.value(ProxyOption);
        // A value that is neither yes nor no stops parsing with a refusal text that quotes the
        // rule for it.
        if (!ZUN::CLI::CommonHelpers::parseYesNo(value, &useProxy)) {
            errorText = ZUN::CLI::CommonHelpers::yesNoRefusal(value);
            return false;
        }
    }
    return true;
}

void BaseNetwork::setSettings(QMap<QString, QVariant> settings) {
    Base::setSettings(settings);
    // Accounts stored without this key keep the member's current value, initially true.
    if (settings.contains(StoredProxy))
        useProxy = settings.value(StoredProxy).toBool();
}

QMap<QString, QVariant> BaseNetwork::config() const {
    QMap<QString, QVariant> map = Base::config();
    // Written even when the user never chose, so the library receives an explicit value; the
    // library's key and the stored key are separate constants.
    map.insert(KOR::Cloud::Config::Network::UseProxy, useProxy);
    return map;
}

QMap<QString, QVariant> BaseNetwork::settings() const {
    QMap<QString, QVariant> map = Base::settings();
    map.insert(StoredProxy, useProxy);
    return map;
}

} // namespace Cli::Account
