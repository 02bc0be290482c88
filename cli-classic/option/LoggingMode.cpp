#include "cli-classic/option/LoggingMode.h"

#include "common/SettingRules.h"
#include "platform/defines/LogDefines.h"
#include "platform/defines/LogLevel.h"
#include "platform/settings/DefaultSettings.h"

#include <QStringList>
#include <QTextStream>

namespace ParseCommand {

using ZUN::Defines::Log::Level;

LoggingMode::LoggingMode()
    : Option(QStringLiteral("l"), QStringLiteral("logging"), tr("Logging settings")) {}

void LoggingMode::Get() {
    console() << tr("Logging settings:\n    mode:     %1\n    rotation: %2 day(s)\n    location: %3\n")
                     .arg(Level::getFromDefault().toString(), ZUN::DefaultSettings::getLogsRotateTimeout(),
                          ZUN::DefaultSettings::getLogPath());
}

void LoggingMode::Set(QHash<int, QString> values) {
    if (values.contains(OptionKey::Help) || values.isEmpty()) {
        QStringList names;
        for (int level = Level::Disable; level <= Level::Debug; ++level)
            names.append(Level::toString(level) +
                         (level == Level::Low ? QStringLiteral(" (default)") : QString()));
        console() << tr("zun option -set logging -mode <%1> -rotation <days> -path <path>\n\t-mode <value>:  "
                        "Possible values: %2\n\t-rotation <days>: Number of days to purge log files\n\t-path "
                        "<value>: Path to logs\n")
                         .arg(names.join(QLatin1Char('|')), names.join(QStringLiteral(", ")));
        return;
    }
    if (values.contains(OptionKey::Mode) && !setMode(values.value(OptionKey::Mode)))
        return;
    if (values.contains(OptionKey::Rotation) && !setRotation(values.value(OptionKey::Rotation)))
        return;
    if (values.contains(OptionKey::Path))
        setPath(values.value(OptionKey::Path));
}

bool LoggingMode::setMode(const QString& text) {
    const QString wanted = text.toLower();
    for (int level = Level::Disable; level <= Level::Debug; ++level) {
        if (Level::toString(level).toLower() != wanted)
            continue;
        Level stored = Level::getFromDefault();
        stored.setLevel(level);
        if (!stored.saveToDefault()) {
            outputResult(false);
            return false;
        }
        console() << tr("Logging mode is set to: %1\n").arg(Level::toString(level));
        return true;
    }
    refuse(tr("Mode \"%1\" does not exist").arg(wanted));
    return false;
}

bool LoggingMode::setRotation(const QString& text) {
    int days = 0;
    switch (ZUN::CLI::SettingRules::checkPositiveNumber(text, &days)) {
    case ZUN::CLI::SettingRules::PositiveNumber::NotANumber:
        refuse(tr("Rotation timeout exceeds maximum value or is not a number"));
        return false;
    case ZUN::CLI::SettingRules::PositiveNumber::NotPositive:
        refuse(tr("Rotation timeout must be greater than zero"));
        return false;
    case ZUN::CLI::SettingRules::PositiveNumber::Accepted:
        break;
    }
    if (!ZUN::DefaultSettings::setLogsRotateTimeout(QString::number(days))) {
        outputResult(false);
        return false;
    }
    console() << tr("Logging rotation timeout is set to: %1\n").arg(days);
    return true;
}

void LoggingMode::setPath(const QString& text) {
    QString path = text;
    ZUN::Defines::Log::LocationCheck check;
    if (!check.prepare(path)) {
        refuse(check.errorString());
        return;
    }
    if (!ZUN::DefaultSettings::setLogPath(path)) {
        outputResult(false);
        return;
    }
    console() << tr("Logging path is set to: %1\n").arg(path);
}

} // namespace ParseCommand
