#pragma once

#include "cli-gen2/settings/BaseSetting.h"
#include "platform/network/NetworkInterface.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// The product's local web interface: plain http and https switched on or off, and their ports.
// Every value is checked before any is stored, so a refused run changes nothing.
class WebAccessSetting : public BaseSetting {
    Q_OBJECT
public:
    WebAccessSetting(const QString& name, const QString& description, SettingCommandType type);

    int process(const QStringList& arguments) override;
    bool setOption() override;
    bool getOption() override;

    // The address under which the interface is reached from the network: the first address that
    // is neither a loopback nor an IPv6 one, else "localhost".
    static QString hostText(const QList<KOR::Network::Interface>& interfaces);

private:
    // Prints the failure and "Can't save values"; marks the run as refused.
    bool fail(const QString& text);

    QCommandLineOption m_httpOption;
    QCommandLineOption m_httpPortOption;
    QCommandLineOption m_httpsOption;
    QCommandLineOption m_httpsPortOption;
    QVariant m_http;
    QVariant m_httpPort;
    QVariant m_https;
    QVariant m_httpsPort;
};

} // namespace ZUN::CLI
