#include "cli-classic/option/IgnoreSsl.h"

#include "platform/settings/DefaultSettings.h"

#include <QTextStream>

namespace ParseCommand {

IgnoreSsl::IgnoreSsl()
    : Option(QStringLiteral("is"), QStringLiteral("ignoressl"), tr("Ignore SSL certificates")) {}

void IgnoreSsl::Get() {
    const bool ignore = ZUN::DefaultSettings::getIgnoreSSL().toLower() == QLatin1String("true");
    console() << tr("Ignore SSl certificates: ") << (ignore ? tr("yes") : tr("no")) << "\n";
}

void IgnoreSsl::Set(QHash<int, QString> values) {
    if (wantsHelp(values, OptionKey::Value)) {
        console() << "zun option -set ignoressl -v <yes|no>\n\t-v <yes|no>: To ignore SSL certificates type "
                     "\"yes\", else \"no\"\n";
        return;
    }
    const QString word = values.value(OptionKey::Value).toLower();
    if (word != QLatin1String("yes") && word != QLatin1String("no")) {
        console() << "Wrong value specified\n";
        outputResult(false);
        return;
    }
    const bool ignore = word == QLatin1String("yes");
    if (!ZUN::DefaultSettings::setIgnoreSSL(ignore ? QStringLiteral("true") : QStringLiteral("false"))) {
        outputResult(false);
        return;
    }
    console() << "Ignore SSl certificates: " << word << "\n";
    outputResult(true);
}

} // namespace ParseCommand
