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
    if (!store(level, stored)) {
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

// The level lives in the product configuration, the other values in the settings store. The level
// is written first and put back when the settings cannot be written: putting it back writes a file
// of the size just written, which a full disk or a size limit lets through.
bool LoggingMode::store(int level, const QMap<QString, QString>& values) {
    const Level before = Level::getFromDefault();
    if (level >= 0 && !Level(level).saveToDefault())
        return false;
    if (values.isEmpty() || ZUN::DefaultSettings::instance()->setValues(values))
        return true;
    if (level >= 0 && !before.saveToDefault())
        KOR::KorDebug("ZUN").warning() << "The logging level cannot be put back to" << before.toString();
    return false;
}

} // namespace ParseCommand
