/*
 * Turns the words yes and no into the stored texts true and false, and back again for display.
 * BaseValueSetting supplies the option value, and finish() runs setOption() or getOption() for the
 * mode. An empty or unknown word is refused before the store is touched.
 */
#include "cli-gen2/settings/IgnoreSSLSetting.h"

#include "platform/core/KorDebug.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

IgnoreSSLSetting::IgnoreSSLSetting(const QString& name, const QString& description, SettingCommandType type)
    : BaseValueSetting(name, description, type, tr("Value"), QStringLiteral("yes | no")) {}

bool IgnoreSSLSetting::setOption() {
    const QString text = value();
    if (text.isEmpty()) {
        KOR::KorDebug("").output() << tr(
            "set ignoressl -v <yes|no>\n\t-v <yes|no>: To ignore SSL certificates "
            "type \"yes\", else \"no\"\n");
        return refuse();
    }
    // Lower-casing lets YES or Yes pass, and the confirmation prints the lower-case word.
    const QString word = text.toLower();
    if (word != QLatin1String("yes") && word != QLatin1String("no")) {
        KOR::KorDebug("").output() << tr("Wrong value specified\n");
        return outputResult(refuse());
    }
    const bool stored = ZUN::DefaultSettings::setIgnoreSSL(
        word == QLatin1String("yes") ? QStringLiteral("true") : QStringLiteral("false"));
    if (stored)
        KOR::KorDebug("").output() << tr("Ignore SSl certificates: ") << word << "\n";
    return outputResult(stored);
}

bool IgnoreSSLSetting::getOption() {
    // Any stored text other than "true", in whatever case, shows as no; that includes an empty
    // one.
    const bool ignore = ZUN::DefaultSettings::getIgnoreSSL().toLower() == QLatin1String("true");
    KOR::KorDebug("").output() << tr("Ignore SSl certificates: ") << (ignore ? "yes" : "no") << "\n";
    return true;
}

} // namespace ZUN::CLI
