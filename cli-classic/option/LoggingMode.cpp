#include "cli-classic/option/LoggingMode.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/LogDefines.h"
#include "platform/defines/LogLevel.h"
#include "platform/settings/DefaultSettings.h"

#include <QStringList>
#include <QTextStream>

namespace ParseCommand {

using ZUN::Defines::Log::Level;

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
    const bool hasRotation = values.contains(OptionKey::Rotation);
    const bool hasPath = values.contains(OptionKey::Path);
    int level = -1;
    int days = 0;
    QString path = values.value(OptionKey::Path);
    if ((values.contains(OptionKey::Mode) && !readMode(values.value(OptionKey::Mode), &level)) ||
        (hasRotation && !readRotation(values.value(OptionKey::Rotation), &days)) ||
        (hasPath && !readPath(&path)))
        return;
    QMap<QString, QString> stored;
    if (hasRotation)
        stored.insert(ZUN::SettingKey::LogsRotateTimeOut, QString::number(days));
    if (hasPath)
        stored.insert(ZUN::SettingKey::LogPath, path);
    if (!ZUN::CLI::SettingRules::storeLogging(level, stored)) {
        outputResult(false);
        return;
    }
    if (level >= 0)
        console() << tr("Logging mode is set to: %1\n").arg(Level::toString(level));
    if (hasRotation)
        console() << tr("Logging rotation timeout is set to: %1\n").arg(days);
    if (hasPath)
        console() << tr("Logging path is set to: %1\n").arg(path);
}

bool LoggingMode::readMode(const QString& text, int* level) {
    const QString wanted = text.toLower();
    for (int known = Level::Disable; known <= Level::Debug; ++known) {
        if (Level::toString(known).toLower() == wanted) {
            *level = known;
            return true;
        }
    }
    refuse(tr("Mode \"%1\" does not exist").arg(wanted));
    return false;
}

bool LoggingMode::readRotation(const QString& text, int* days) {
    switch (ZUN::CLI::SettingRules::checkPositiveNumber(text, days)) {
    case ZUN::CLI::SettingRules::PositiveNumber::NotANumber:
        refuse(tr("Rotation timeout exceeds maximum value or is not a number"));
        return false;
    case ZUN::CLI::SettingRules::PositiveNumber::NotPositive:
        refuse(tr("Rotation timeout must be greater than zero"));
        return false;
    case ZUN::CLI::SettingRules::PositiveNumber::Accepted:
        break;
    }
    return true;
}

bool LoggingMode::readPath(QString* path) {
    ZUN::Defines::Log::LocationCheck check;
    if (check.prepare(*path))
        return true;
    refuse(check.errorString());
    return false;
}

} // namespace ParseCommand
