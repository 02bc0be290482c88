#pragma once

#include "cli-classic/account/BaseHttp.h"

#include <QSharedPointer>

namespace KOR::Cloud::Info {
class OpenStack;
}

namespace Cli::Account {

// The OpenStack family (OpenStack, Oracle Cloud, Rackspace, SoftLayer, HP Cloud): a user name and
// API key at an authentication endpoint, without keystone or with keystone version 2 (a tenant)
// or 3 (a domain, optionally scoped to a project); the container's region comes from the listing
// unless one is given.
class OpenStack : public BaseHttp {
    Q_DECLARE_TR_FUNCTIONS(OpenStack)

public:
    explicit OpenStack(int type);
    ~OpenStack() override;

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;
    void parseContainers(const QJsonArray& list) override;
    bool checkContainer() override;

private:
    QString userName;
    QString apiKey;
    QString endpoint;
    int keystoneVersion = 1;
    QString tenantName;
    QString tenantId;
    QString domainName;
    QString domainId;
    QString projectId;
    QString projectName;
    QString region;
    bool useScope = false;
    bool useInternalUrl = false;
    QMap<QString, QString> containerRegions;
    QSharedPointer<KOR::Cloud::Info::OpenStack> providerInfo;
};

} // namespace Cli::Account
