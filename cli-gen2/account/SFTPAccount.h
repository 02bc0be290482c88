#pragma once

#include "cli-gen2/account/BaseAccount.h"

namespace ZUN::CLI {

// account add/edit sftp: a folder on an SFTP server, signed in with a password or a private key.
class SFTPAccount : public BaseAccount {
    Q_OBJECT
public:
    SFTPAccount(const KOR::Cloud::ProviderRow& row, CommandType commandType, QObject* parent);

    int process(const QStringList& args) override;

    // A port is a whole number from 1 to 65535; 0 for any other text.
    static int portNumber(const QString& text);

protected:
    QMap<QString, QVariant> cloudConfig() override;
    QJsonObject initParams() override;

private:
    QCommandLineOption userOption;
    QCommandLineOption keepAliveOption;
    QCommandLineOption containerPathOption;
    QCommandLineOption portOption;
    QCommandLineOption useProxyOption;
    QCommandLineOption passwordOption;
    QCommandLineOption privateKeyOption;
    QVariant userValue;
    QVariant keepAliveValue;
    QVariant containerPathValue;
    QVariant portValue;
    QVariant useProxyValue;
    QVariant passwordValue;
    QVariant privateKeyValue;
    bool passwordAuthValue = true;
    QByteArray privateKey;
};

} // namespace ZUN::CLI
