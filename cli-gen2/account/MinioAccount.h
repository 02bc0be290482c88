#pragma once

#include "cli-gen2/account/AmazonBaseAccount.h"

namespace ZUN::CLI {

// account add/edit minio: an S3 server at its own endpoint, whose URL scheme decides TLS when
// --ssl is not given.
class MinioAccount : public AmazonBaseAccount {
    Q_OBJECT
public:
    MinioAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;
};

} // namespace ZUN::CLI
