#pragma once

#include "cli-classic/account/BaseHttp.h"

namespace KOR::Cloud {
struct ProviderRow;
}

namespace Cli::Account {

// Amazon S3 and the S3-like storages: an access key and secret key, the endpoint (the user's for
// the types whose accounts choose it, else the provider's) and the request-signing version.
class S3Compatible : public BaseHttp {
    Q_DECLARE_TR_FUNCTIONS(S3Compatible)

public:
    explicit S3Compatible(const KOR::Cloud::ProviderRow& row);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;

private:
    // 0 none or not valid, 1 version 2, 2 version 4.
    int signatureVersion = 0;
    QString accessKey;
    QString secretKey;
    QString endpoint;
    bool endpointAllowed = false;
    // The help names the signature option.
    bool signatureChosen = false;
    // Amazon's own storages are reached at the provider's endpoint alone.
    bool amazonFamily = false;
};

} // namespace Cli::Account
