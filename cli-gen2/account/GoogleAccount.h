#pragma once

#include "cli-gen2/account/BaseAccount.h"

namespace ZUN::CLI {

// account add/edit googlestorage: a Google Cloud Storage bucket, signed in with an access and
// secret key, a service account or an installed application's refresh token.
class GoogleAccount : public BaseAccount {
    Q_OBJECT
public:
    GoogleAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;

private:
    int authNumber() const;

    QCommandLineOption authTypeOption;
    QCommandLineOption accessKeyOption;
    QCommandLineOption secretKeyOption;
    QCommandLineOption projectIdOption;
    QCommandLineOption privateKeyOption;
    QCommandLineOption serviceEmailOption;
    QCommandLineOption authCodeOption;
    QCommandLineOption refreshTokenOption;
    QCommandLineOption bucketOption;
    QVariant authTypeValue;
    QVariant accessKeyValue;
    QVariant secretKeyValue;
    QVariant projectIdValue;
    QVariant privateKeyValue;
    QVariant serviceEmailValue;
    QVariant authCodeValue;
    QVariant refreshTokenValue;
    QVariant bucketValue;
    QByteArray privateKey;
};

} // namespace ZUN::CLI
