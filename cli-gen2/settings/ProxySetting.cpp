/*
 * Shows the proxy record or edits it from the command line. In set mode process() has
 * readOptions() fill the QVariant members, and setOption() then applies them to a local copy of
 * the stored record. Nothing is saved until setProxySettings() at the end, so each early return
 * leaves the stored proxy untouched.
 */
#include "cli-gen2/settings/ProxySetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/crypt/CryptNS.h"
#include "platform/defines/ProxyDefines.h"

namespace ZUN::CLI {

using ZUN::defines::ProxyDefines;

ProxySetting::ProxySetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_addressOption(QStringLiteral("address"), tr("Proxy address"), QStringLiteral("proxyAddress"))
    , m_passwordOption(QStringLiteral("password"), tr("Proxy password"), QStringLiteral("proxyPassword"))
    , m_portOption(QStringLiteral("port"), tr("Proxy port"), QStringLiteral("proxyPort"))
    , m_userOption(QStringLiteral("user"), tr("Proxy user"), QStringLiteral("proxyUser"))
    , m_useProxyOption(QStringLiteral("use-proxy"), tr("Use proxy. Possible values: true/false"),
                       QStringLiteral("proxyType"))
    , m_authenticationOption(QStringLiteral("authentication"), tr("Use authentication"),
                             QStringLiteral("useAuthentication")) {
    addSetOption(m_addressOption);
    addSetOption(m_passwordOption, false);
    addSetOption(m_portOption);
    addSetOption(m_userOption);
    addSetOption(m_useProxyOption);
    addSetOption(m_authenticationOption);
}

int ProxySetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    if (isSetMode() && !readOptions())
        return ProcessUnknownCommand;
    return finish();
}

bool ProxySetting::readOptions() {
    // The switch is read first because its value decides whether the address and port must be
    // given: turning the proxy on requires both, turning it off requires neither.
    if (!setSwitchModeOption(m_useProxyOption, m_useProxy, true))
        return false;
    if (m_useProxy.toBool()) {
        if (!setMandatoryOption(m_addressOption, m_address) || !setMandatoryOption(m_portOption, m_port))
            return false;
    } else {
        setOptionalOption(m_addressOption, m_address);
        setOptionalOption(m_portOption, m_port);
    }
    setOptionalOption(m_passwordOption, m_password);
    setOptionalOption(m_userOption, m_user);
    return setSwitchModeOption(m_authenticationOption, m_authentication, false);
}

bool ProxySetting::getOption() {
    const ProxyDefines::ProxySettings proxy = ProxyDefines::proxySettings();
    QTextStream& out = KOR::KorDebug("").output();
    out << tr("Proxy settings:\n");
    out << tr("State               : ") << (proxy.enabled ? "enabled" : "disabled") << "\n";
    out << tr("Address             : ") << proxy.address << "\n";
    out << tr("Port                : ") << proxy.port << "\n";
    out << tr("Use authentication  : ") << (proxy.useAuth ? "yes" : "no") << "\n";
    out << tr("User                : ") << proxy.user << "\n";
    // Stars appear when there is password text or the encrypted flag is set, so the output tells
    // neither the length nor the content. A user stored with an encrypted empty password shows
    // stars too.
    out << tr("Password            : ")
        << (!proxy.password.isEmpty() || proxy.isPasswordEncrypted ? "******" : "") << "\n";
    return true;
}

bool ProxySetting::setOption() {
    ProxyDefines::ProxySettings proxy = ProxyDefines::proxySettings();
    // Turning the proxy off changes the enabled flag alone. The address, port and credentials stay
    // in the record, and other options given in the same run are not applied.
    if (!m_useProxy.toBool()) {
        proxy.enabled = false;
        return outputResult(ProxyDefines::setProxySettings(proxy));
    }
    proxy.enabled = true;
    proxy.address = m_address.toString();
    int port = 0;
    // The check reports its verdict as the return value and hands the number back through port,
    // which is copied into the record only after both refusals are ruled out.
    const SettingRules::ProxyPort check = SettingRules::checkProxyPort(m_port.toString(), &port);
    if (check == SettingRules::ProxyPort::NotANumber) {
        KOR::KorDebug("").output() << tr("Wrong port specified.\n");
        return refuse();
    }
    if (check == SettingRules::ProxyPort::OutOfRange) {
        KOR::KorDebug("").output() << tr("Port must be in range [0 -65535].\n");
        return refuse();
    }
    proxy.port = port;
    const QString user = m_user.toString();
    // A new user name drops the old password by replacing it with an encrypted empty one, so the
    // previous user's password is never paired with another name. This must come before the
    // password step below, which would otherwise have its result overwritten.
    if (!user.isEmpty()) {
        proxy.user = user;
        proxy.password = SHARED::cryptNS::encrypt_local_password(QString());
        proxy.isPasswordEncrypted = true;
    }
    // m_authentication starts as true, so the option itself is tested: a run that does not name it
    // keeps the stored choice.
    if (parser().isSet(m_authenticationOption))
        proxy.useAuth = m_authentication.toBool();
    const QString password = m_password.toString();
    if (!password.isEmpty()) {
        // The name may come from this run or from the stored record, so a password can be changed
        // alone as long as a user is already stored.
        if (proxy.user.isEmpty()) {
            KOR::KorDebug("").output() << tr("User name must be specified.\n");
            return refuse();
        }
        proxy.password = SHARED::cryptNS::encrypt_local_password(password);
        proxy.isPasswordEncrypted = true;
    }
    // A secret that could not be protected is never stored in its place.
    if (proxy.isPasswordEncrypted && proxy.password.isEmpty())
        return outputResult(false);
    return outputResult(ProxyDefines::setProxySettings(proxy));
}

} // namespace ZUN::CLI
