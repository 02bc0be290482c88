#pragma once

#include "cli-gen2/account/BaseAccount.h"

namespace ZUN::CLI {

// account add/edit amazons3, wasabi, amazons3chinese and alibaba: access key, secret key, bucket,
// prefix and TLS; the base of the Minio and S3-compatible commands.
class AmazonBaseAccount : public BaseAccount {
    Q_OBJECT
public:
    AmazonBaseAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;

    QCommandLineOption accessKeyOption;
    QCommandLineOption secretKeyOption;
    QCommandLineOption bucketOption;
    QVariant accessKeyValue;
    QVariant secretKeyValue;
    QVariant bucketValue;
};

} // namespace ZUN::CLI
