#pragma once

#include "cli-gen2/settings/BaseSetting.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// The product's proxy: on or off, address, port and credentials. The record is read whole,
// changed and stored whole; the password is handed over only encrypted and never shown.
class ProxySetting : public BaseSetting {
    Q_OBJECT
public:
    ProxySetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

private:
    bool readOptions();

    QCommandLineOption m_addressOption;
    QCommandLineOption m_passwordOption;
    QCommandLineOption m_portOption;
    QCommandLineOption m_userOption;
    QCommandLineOption m_useProxyOption;
    QCommandLineOption m_authenticationOption;
    QVariant m_address;
    QVariant m_password;
    QVariant m_port;
    QVariant m_user;
    QVariant m_useProxy;
    QVariant m_authentication = true;
};

} // namespace ZUN::CLI
