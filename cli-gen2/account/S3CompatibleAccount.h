#pragma once

#include "cli-gen2/account/MinioAccount.h"

namespace ZUN::CLI {

// account add/edit s3compatible: a Minio account with a choice of request signature version.
class S3CompatibleAccount : public MinioAccount {
    Q_OBJECT
public:
    S3CompatibleAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;
};

} // namespace ZUN::CLI
