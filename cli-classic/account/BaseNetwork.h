#pragma once

#include "cli-classic/account/AccountBase.h"

namespace Cli::Account {

// Base of the accounts reached over a plain network connection: whether to go through the
// product's proxy.
class BaseNetwork : public Base {
    Q_DECLARE_TR_FUNCTIONS(BaseNetwork)

public:
    explicit BaseNetwork(int type);

    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool parse(const QMap<QString, QString>& options) override;

    bool useProxy = true;
};

} // namespace Cli::Account
