#include "cli-gen2/settings/WebAccessSetting.h"

#include "common/SettingRules.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

using ZUN::DefaultSettings;

namespace {
QString flagText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

WebAccessSetting::WebAccessSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_httpOption(QStringLiteral("http"), tr("Use http"), QStringLiteral("true/false"))
    , m_httpPortOption(QStringLiteral("http-port"), tr("Http port"), QStringLiteral("httpPort"))
    , m_httpsOption(QStringLiteral("https"), tr("Use https"), QStringLiteral("true/false"))
    , m_httpsPortOption(QStringLiteral("https-port"), tr("Https port"), QStringLiteral("httpsPort")) {
    addSetOption(m_httpOption);
    addSetOption(m_httpPortOption);
    addSetOption(m_httpsOption);
    addSetOption(m_httpsPortOption);
}

int WebAccessSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    if (isSetMode()) {
        setOptionalOption(m_httpOption, m_http);
        setOptionalOption(m_httpsOption, m_https);
        setOptionalOption(m_httpPortOption, m_httpPort);
        setOptionalOption(m_httpsPortOption, m_httpsPort);
    }
    return finish();
}

QString WebAccessSetting::hostText(const QList<KOR::Network::Interface>& interfaces) {
    for (const KOR::Network::Interface& interface : interfaces) {
        for (const KOR::Network::HostAddress& address : interface.addresses()) {
            if (!address.isLoopback() && address.protocol() != 1)
                return address.toString();
        }
    }
    return QStringLiteral("localhost");
}

bool WebAccessSetting::getOption() {
    const bool http = DefaultSettings::getWebAccessUseHttp() == QLatin1String("true");
    const bool https = DefaultSettings::getWebAccessUseHttps() == QLatin1String("true");
    const QString host = hostText(KOR::Network::Interface::allInterfaces());
    const QString httpPort = DefaultSettings::getWebAccessHttpPort();
    const QString httpsPort = DefaultSettings::getWebAccessHttpsPort();
    QTextStream& out = KOR::KorDebug("").output();
    out << tr("Web Interface:\n");
    out << tr("    http connection: ") << host << ":" << httpPort << "\n";
    out << tr("        port:    ") << httpPort << "\n";
    out << tr("        state:   ") << (http ? "enabled" : "disabled") << "\n";
    out << tr("    https connection: ") << host << ":" << httpsPort << "\n";
    out << tr("        port:    ") << httpsPort << "\n";
    out << tr("        state:   ") << (https ? "enabled" : "disabled") << "\n";
    return true;
}

bool WebAccessSetting::fail(const QString& text) {
    KOR::KorDebug("").output() << text << "\n";
    return outputResult(refuse());
}

bool WebAccessSetting::setOption() {
    const QString httpPortText = m_httpPort.toString();
    const QString httpsPortText = m_httpsPort.toString();
    int httpPort = -1;
    int httpsPort = -1;
    const QString refusal =
        SettingRules::webAccessPortRefusal(httpPortText, httpsPortText, &httpPort, &httpsPort);
    if (!refusal.isEmpty())
        return fail(refusal);
    bool http = DefaultSettings::getWebAccessUseHttp() == QLatin1String("true");
    bool https = DefaultSettings::getWebAccessUseHttps() == QLatin1String("true");
    const QString httpText = m_http.toString();
    const QString httpsText = m_https.toString();
    if (!httpText.isEmpty()) {
        if (!SwitchModeValue.contains(httpText))
            return fail(tr("-http parameter is invalid"));
        http = SwitchModeValue.value(httpText);
    }
    if (!httpsText.isEmpty()) {
        if (!SwitchModeValue.contains(httpsText))
            return fail(tr("-https parameter is invalid"));
        https = SwitchModeValue.value(httpsText);
    }
    // Every value has passed its check: only now does anything reach the store, all in one write.
    QMap<QString, QString> values;
    if (httpPort > 0)
        values.insert(SettingKey::WebAccessPort, httpPortText.toLower());
    if (httpsPort > 0)
        values.insert(SettingKey::WebAccessHttpsPort, httpsPortText.toLower());
    if (!httpText.isEmpty() || !httpsText.isEmpty()) {
        values.insert(SettingKey::WebAccessEnabled, flagText(http));
        values.insert(SettingKey::WebAccessUseHttps, flagText(https));
    }
    const bool stored = DefaultSettings::instance()->setValues(values);
    return outputResult(stored);
}

} // namespace ZUN::CLI
