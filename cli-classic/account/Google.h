#pragma once

#include "cli-classic/account/BaseHttp.h"

#include <QByteArray>

namespace Cli::Account {

// Google Cloud Storage with one of three ways to sign in: an access key and secret key, OAuth 2.0
// for an installed application (an authorisation code exchanged here for a refresh token), or an
// OAuth 2.0 service account (an e-mail address and a private key file). The way is inferred from
// the options given.
class Google : public BaseHttp {
    Q_DECLARE_TR_FUNCTIONS(Google)

public:
    explicit Google(int type);

    QString helpString() const override;
    void setSettings(QMap<QString, QVariant> settings) override;
    QMap<QString, QVariant> config() const override;
    QMap<QString, QVariant> settings() const override;

    // 0 no complete set of credentials, 1 more than one, 2 access and secret key, 3 installed
    // application, 4 service account.
    static int checkAuthType(const QString& accessKey, const QString& secretKey, const QString& projectId,
                             const QString& authCode, const QString& refreshToken,
                             const QString& serviceEmail, const QString& privateKeyPath);
    // Exchanges the authorisation code for a refresh token at the OAuth token endpoint; empty
    // when none came (the reason is logged).
    static QByteArray refreshTokenInstalledApp(const QByteArray& authCode);
    // The form of that exchange, every value percent-encoded.
    static QByteArray exchangeForm(const QByteArray& authCode, const QString& clientId,
                                   const QString& clientSecret);

protected:
    bool checkOptions(const QMap<QString, QString>& options) override;
    bool parse(const QMap<QString, QString>& options) override;

private:
    void reset();

    QString accessKey;
    QString secretKey;
    QString projectId;
    QString authCode;
    QString privateKeyPath;
    QString serviceEmail;
    QByteArray privateKey;
    QByteArray refreshToken;
    int authType = 0;
};

} // namespace Cli::Account
