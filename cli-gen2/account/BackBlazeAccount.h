#pragma once

#include "cli-gen2/account/BaseAccount.h"

#include <QMap>

namespace ZUN::CLI {

// account add/edit backblaze: a Backblaze B2 bucket, named by its name or its id, reached with a
// key id and an application key.
class BackBlazeAccount : public BaseAccount {
    Q_OBJECT
public:
    BackBlazeAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;
    bool listContainers() override;
    bool checkContainer() override;

private:
    QCommandLineOption keyIdOption;
    QCommandLineOption bucketOption;
    QCommandLineOption applicationKeyOption;
    QVariant keyIdValue;
    QVariant bucketValue;
    QVariant applicationKeyValue;
    // Bucket names with their ids, from the last listing.
    QMap<QString, QString> buckets;
    QString chosenBucketName;
    QString chosenBucketId;
    bool chosen = false;
};

} // namespace ZUN::CLI
