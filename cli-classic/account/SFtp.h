#pragma once

#include "cli-classic/account/BaseNetwork.h"

#include <QByteArray>
#include <QSharedPointer>

namespace KOR::Cloud {
class IOperation;
}

namespace Cli::Account {

// A folder on an SFTP server, reached with a user name and a password or a private key. The check
// is a trial listing of the folder: there is no container to choose.
class SFtp : public BaseNetwork {
    Q_DECLARE_TR_FUNCTIONS(SFtp)

public:
    explicit SFtp(int type);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

    // 2 with a private key (its path or its content), else 1 with a password, else 0.
    int authType() const;
    // The whole key file; a failure is thrown as its text.
    static QByteArray readPrivateKey(const QString& path);

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;
    bool listContainers() override;
    bool checkContainer() override;
    // The trial listing's operation from the cloud library's operation manager; null when the
    // library makes none. Virtual so that a library without a listing can be stood in for.
    virtual QSharedPointer<KOR::Cloud::IOperation> trialListing(const QMap<QString, QVariant>& config) const;

private:
    int authMode = 0;
    QString user;
    QString password;
    QString privateKeyPath;
    QByteArray privateKey;
    QString server;
    int port = 22;
    QString path;
    bool keepAlive = true;
    int defaultPort = 22;
    bool defaultKeepAlive = true;
    bool defaultUseProxy = true;
};

} // namespace Cli::Account
