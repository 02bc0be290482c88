#pragma once

#include "cli-gen2/account/BaseAccount.h"

namespace ZUN::CLI {

// account add/edit azure: an Azure storage account with its shared key, the Azure cloud (or an
// Azure Stack at its endpoint) and the container the backups go to.
class AzureBlobAccount : public BaseAccount {
    Q_OBJECT
public:
    AzureBlobAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;

private:
    bool isAzureStack() const;

    QCommandLineOption accountNameOption;
    QCommandLineOption sharedKeyOption;
    QCommandLineOption typeOption;
    QCommandLineOption containerNameOption;
    QVariant accountNameValue;
    QVariant sharedKeyValue;
    QVariant typeValue;
    QVariant containerNameValue;
};

} // namespace ZUN::CLI
