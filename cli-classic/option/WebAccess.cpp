/*
 * Shows and changes the ports and switches of the web interface's http and https connections.
 * Set() checks the ports, then the switches, collects the values to write in a map and stores them
 * together. A refusal in any check goes through fail() and leaves the store as it was. The command
 * line uses on and off, while the store holds true and false.
 */
#include "cli-classic/option/WebAccess.h"

#include "common/SettingRules.h"
#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

using ZUN::DefaultSettings;

namespace {

// Only the exact text true counts as enabled; an empty or unknown stored text shows as disabled.
QString stateText(const QString& stored) {
    return stored == QLatin1String("true") ? QStringLiteral("enabled") : QStringLiteral("disabled");
}

QString flagText(bool on) {
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// An on or off switch in any letter case; false for any other word.
bool readSwitch(const QString& text, bool* on) {
    // For any other word *on keeps its value, so a refusal does not change the caller's flag.
    const QString word = text.toLower();
    if (word != QLatin1String("on") && word != QLatin1String("off"))
        return false;
    *on = word == QLatin1String("on");
    return true;
}

} // namespace

void WebAccess::Get() {
    QTextStream& out = console();
    out << tr("Web Interface:\n");
    out << tr("    http connection:\n");
    out << tr("        port:    ") << DefaultSettings::getWebAccessHttpPort() << "\n";
    out << tr("        state:   ") << stateText(DefaultSettings::getWebAccessUseHttp()) << "\n";
    out << tr("    https connection:\n");
    out << tr("        port:    ") << DefaultSettings::getWebAccessHttpsPort() << "\n";
    out << tr("        state:   ") << stateText(DefaultSettings::getWebAccessUseHttps()) << "\n";
}

// Writes the reason and then "Fail" on a line of its own. It does not end Set(), so each caller
// returns right after it.
void WebAccess::fail(const QString& text) {
    refuse(text + QStringLiteral("\n") + tr("Fail") + QStringLiteral("\n"));
}

void WebAccess::Set(QHash<int, QString> values) {
    const QString http = values.value(OptionKey::Http);
    const QString httpPortText = values.value(OptionKey::HttpPort);
    const QString https = values.value(OptionKey::Https);
    const QString httpsPortText = values.value(OptionKey::HttpsPort);
    if (values.contains(OptionKey::Help) ||
        (http.isEmpty() && httpPortText.isEmpty() && https.isEmpty() && httpsPortText.isEmpty())) {
        QTextStream& out = console();
        out << tr("zun option -set wa [-http on|off] [-http_port port] [-https on|off] [-https_port port]\n");
        out << tr("    -http on|off        turn on/off http connection to web interface\n");
        out << tr("    -http_port port     set http connection port, default: ")
            << DefaultSettings::getDefaultWebAccessHttpPort() << "\n";
        out << tr("    -https on|off       turn on/off secure connection to web interface\n");
        out << tr("    -https_port port    set secure connection port, default: ")
            << DefaultSettings::getDefaultWebAccessHttpsPort() << "\n";
        return;
    }
    // A value of -1 marks a port that was not given; such a port is left out of the map below.
    int httpPort = -1;
    int httpsPort = -1;
    const QString refusal =
        ZUN::CLI::SettingRules::webAccessPortRefusal(httpPortText, httpsPortText, &httpPort, &httpsPort);
    if (!refusal.isEmpty()) {
        fail(refusal);
        return;
    }
    // The switches start from the stored state, so one that is not given keeps it when both are
    // written.
    bool httpOn = DefaultSettings::getWebAccessUseHttp() == QLatin1String("true");
    bool httpsOn = DefaultSettings::getWebAccessUseHttps() == QLatin1String("true");
    if (!http.isEmpty() && !readSwitch(http, &httpOn)) {
        fail(tr("-http parameter is invalid"));
        return;
    }
    if (!https.isEmpty() && !readSwitch(https, &httpsOn)) {
        fail(tr("-https parameter is invalid"));
        return;
    }
    // Every value has passed its check: the ports and the switches go into the store in one write.
    QMap<QString, QString> stored;
    if (httpPort != -1)
        stored.insert(ZUN::SettingKey::WebAccessPort, httpPortText.toLower());
    if (httpsPort != -1)
        stored.insert(ZUN::SettingKey::WebAccessHttpsPort, httpsPortText.toLower());
    // Giving either switch writes both. With http stored as true and https as false, -https on
    // writes true and true; with only -http_port given, neither switch is written.
    if (!http.isEmpty() || !https.isEmpty()) {
        stored.insert(ZUN::SettingKey::WebAccessEnabled, flagText(httpOn));
        stored.insert(ZUN::SettingKey::WebAccessUseHttps, flagText(httpsOn));
    }
    if (!DefaultSettings::instance()->setValues(stored)) {
        fail(tr("Can't save values"));
        return;
    }
    console() << tr("Success") << "\n";
}

} // namespace ParseCommand
