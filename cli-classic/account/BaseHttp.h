#pragma once

#include "cli-classic/account/AccountBase.h"

namespace KOR::Cloud {
class IOperation;
}

namespace Cli::Account {

// Base of the accounts reached over HTTP: the -ssl option of the types that offer it, the rule
// that standalone accounts name a container, and the storage check: the containers are listed
// through the cloud library, with an offer to trust a server certificate that is not trusted yet.
class BaseHttp : public Base {
    Q_DECLARE_TR_FUNCTIONS(BaseHttp)

public:
    explicit BaseHttp(int type);

    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;
    bool listContainers() override;

    bool certificatePrompt = false;
    bool useSsl = true;
    bool sslOption = false;

private:
    // Outcome of one listing pass.
    enum class Pass { Listed, Failed, Trusted };
    Pass listOnce();
    // Shows the certificate the failed listing received and asks whether to trust it; true once
    // it is pinned.
    bool trustCertificate(const KOR::Cloud::IOperation& operation);
};

} // namespace Cli::Account
