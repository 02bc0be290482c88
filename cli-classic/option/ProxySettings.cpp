/*
 * Shows the proxy record and changes it from the command's values. Set() loads the stored record,
 * applies the type and, for a manual proxy, lets readManual() check and fill in address, port and
 * credentials, then saves the whole record once. The changes are made on a local copy, so a
 * refused value leaves the stored settings unchanged.
 */
#include "cli-classic/option/ProxySettings.h"

#include "common/SettingRules.h"
#include "platform/crypt/CryptNS.h"

#include <QTextStream>

namespace ParseCommand {

using ZUN::defines::ProxyDefines;

namespace {

// An option with an empty value counts as absent, so the usage text appears when all five are
// empty.
bool givenAny(const OptionValues& values) {
    for (const int key : {OptionKey::ProxyAddress, OptionKey::ProxyPassword, OptionKey::ProxyPort,
                          OptionKey::ProxyUser, OptionKey::ProxyType}) {
        if (!values.value(key).isEmpty())
            return true;
    }
    return false;
}

// The stored form of a password, or false when it could not be protected: a secret is never
// stored in its place.
bool protect(const QString& plain, QString* stored) {
    *stored = SHARED::cryptNS::encrypt_local_password(plain);
    return !stored->isEmpty();
}

} // namespace

bool ProxySettings::refusal(const QString& text) {
    refuse(text);
    return false;
}

// The record comes in holding the stored values. Address and port must both be given again; a
// stored address or port does not stand in for a missing one.
bool ProxySettings::readManual(const OptionValues& values, ProxyDefines::ProxySettings& proxy) {
    proxy.enabled = true;
    const QString address = values.value(OptionKey::ProxyAddress);
    if (address.isEmpty())
        return refusal(QStringLiteral("Host name must be specified.\n"));
    proxy.address = address;
    const QString portText = values.value(OptionKey::ProxyPort);
    if (portText.isEmpty())
        return refusal(QStringLiteral("Port must be specified.\n"));
    // The port number reaches the record through the pointer handed to the check.
    if (ZUN::CLI::SettingRules::checkProxyPort(portText, &proxy.port) !=
        ZUN::CLI::SettingRules::ProxyPort::Accepted)
        return refusal(QStringLiteral("Wrong port specified\n"));
    const QString user = values.value(OptionKey::ProxyUser);
    if (!user.isEmpty()) {
        // Naming a user also replaces the stored password, so one kept for an earlier user is not
        // carried over; a given -ps value then overwrites it below.
        proxy.useAuth = true;
        proxy.user = user;
        proxy.isPasswordEncrypted = true;
        if (!protect(QString(), &proxy.password))
            return refusal(QStringLiteral("Fail\n"));
    } else {
        proxy.useAuth = false;
    }
    const QString password = values.value(OptionKey::ProxyPassword);
    if (password.isEmpty())
        return true;
    if (proxy.user.isEmpty())
        return refusal(QStringLiteral("User name must be specified.\n"));
    proxy.isPasswordEncrypted = true;
    // refusal() runs only when protect() fails, and its false becomes the result.
    return protect(password, &proxy.password) || refusal(QStringLiteral("Fail\n"));
}

void ProxySettings::Get() {
    const ProxyDefines::ProxySettings proxy = ProxyDefines::proxySettings();
    QTextStream& out = console();
    out << tr("Proxy settings:\n");
    out << tr("State               : ") << (proxy.enabled ? "enabled" : "disabled") << "\n";
    out << tr("Address             : ") << proxy.address << "\n";
    out << tr("Port                : ") << proxy.port << "\n";
    out << tr("Use authentication  : ") << (proxy.useAuth ? "yes" : "no") << "\n";
    out << tr("User                : ") << proxy.user << "\n";
    // The mask has a fixed length and shows neither the password nor whether one is stored.
    out << tr("Password            : ******\n");
}

void ProxySettings::Set(QHash<int, QString> values) {
    if (values.contains(OptionKey::Help) || !givenAny(values)) {
        console() << tr(
            "zun option -set ps <-pt type> <-pa proxyAddress> <-pp proxyPort> [-pu proxyUser] [-ps "
            "proxyPassword]\n\t-pt    type          : Proxy type. Possible values: no, manual\n\t-pa    "
            "proxyAddress  : Address\n\t-pp    proxyPort     : Port\n\t-pu    proxyUser     : User\n\t-ps "
            "   proxyPassword : Password\n");
        return;
    }
    ProxyDefines::ProxySettings proxy = ProxyDefines::proxySettings();
    const QString type = values.value(OptionKey::ProxyType).toLower();
    if (type.isEmpty()) {
        refuse(QStringLiteral("Proxy type must be specified\n"));
        return;
    }
    if (type != QLatin1String("no") && type != QLatin1String("manual")) {
        refuse(QStringLiteral("Wrong proxy type specified.\n"));
        return;
    }
    // Turning the proxy off changes only the enabled flag; address, port and credentials stay in
    // the record.
    if (type == QLatin1String("no"))
        proxy.enabled = false;
    else if (!readManual(values, proxy))
        return;
    if (ProxyDefines::setProxySettings(proxy))
        console() << tr("Success\n");
    else
        refuse(tr("Fail\n"));
}

} // namespace ParseCommand
