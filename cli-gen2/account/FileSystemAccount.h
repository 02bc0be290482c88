#pragma once

#include "cli-gen2/account/BaseAccount.h"

namespace ZUN::CLI {

// account add/edit filesystem: a folder on a local or mounted file system. The folder is checked
// here (and the prefix folder made in it) instead of by the cloud library.
class FileSystemAccount : public BaseAccount {
    Q_OBJECT
public:
    FileSystemAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;
};

} // namespace ZUN::CLI
