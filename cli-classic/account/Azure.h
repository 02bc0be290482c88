#pragma once

#include "cli-classic/account/BaseHttp.h"

namespace Cli::Account {

// Azure Blob storage: an account name and shared key, the account type of the cloud (public or a
// national cloud), or an Azure Stack endpoint.
class Azure : public BaseHttp {
    Q_DECLARE_TR_FUNCTIONS(Azure)

public:
    explicit Azure(int type);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;
    QString errorHandler(int code, const QString& message) const override;

private:
    QString accountName;
    QString sharedKey;
    QString accountType;
    QString endpoint;
    QMap<QString, QString> accountTypes;
};

} // namespace Cli::Account
