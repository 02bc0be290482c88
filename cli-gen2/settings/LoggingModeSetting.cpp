#include "cli-gen2/settings/LoggingModeSetting.h"

#include "common/SettingRules.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/LogDefines.h"
#include "platform/defines/LogLevel.h"
#include "platform/settings/DefaultSettings.h"

namespace ZUN::CLI {

using ZUN::Defines::Log::Level;

LoggingModeSetting::LoggingModeSetting(const QString& name, const QString& description,
                                       SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_modeOption(QStringLiteral("mode"), tr("Logging mode (Disable, Low, High, Debug)"),
                   QStringLiteral("mode"))
    , m_rotationOption(QStringLiteral("rotation"), tr("Number of days to purge log files"),
                       QStringLiteral("days"))
    , m_pathOption(QStringLiteral("path"), tr("Path to logs"), QStringLiteral("path")) {
    addSetOption(m_modeOption);
    addSetOption(m_rotationOption);
    addSetOption(m_pathOption);
}

int LoggingModeSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    if (isSetMode()) {
        setOptionalOption(m_modeOption, m_mode);
        setOptionalOption(m_rotationOption, m_rotation);
        setOptionalOption(m_pathOption, m_path);
    }
    return finish();
}

bool LoggingModeSetting::getOption() {
    QString path = ZUN::DefaultSettings::getLogPath();
    if (path.isEmpty())
        path = ZUN::DefaultSettings::getDefaultLogPath();
    KOR::KorDebug("").output()
        << tr("Logging settings:\n    mode:     %1\n    rotation: %2 day(s)\n    location: %3\n")
               .arg(Level::getFromDefault().toString(), ZUN::DefaultSettings::getLogsRotateTimeout(), path);
    return true;
}

bool LoggingModeSetting::setOption() {
    const QString mode = m_mode.toString();
    const QString rotation = m_rotation.toString();
    QString path = m_path.toString();
    if (mode.isEmpty() && rotation.isEmpty() && path.isEmpty()) {
        const QStringList levels{Level::toString(Level::Disable), Level::toString(Level::Low) + " (default)",
                                 Level::toString(Level::High), Level::toString(Level::Debug)};
        KOR::KorDebug("").output()
            << tr("set logging -mode <%1> -rotation <days> -path <path>\n\t-mode <value>:  "
                  "Possible values: %2 day(s)\n\t-rotation <days>: Number of days to purge "
                  "log files\n\t-path <value>: Path to logs\n")
                   .arg(levels.join(QLatin1Char('|')), levels.join(QStringLiteral(", ")));
        return refuse();
    }
    if (!mode.isEmpty()) {
        const QStringList names = Level::names();
        int level = -1;
        for (int i = 0; i < names.size() && level < 0; ++i) {
            if (names.at(i).toLower() == mode.toLower())
                level = i;
        }
        if (level < 0) {
            KOR::KorDebug("").output() << tr("Mode \"%1\" does not exist.\n").arg(mode.toLower());
            return outputResult(refuse());
        }
        Level stored = Level::getFromDefault();
        stored.setLevel(level);
        if (!stored.saveToDefault())
            return outputResult(false);
        KOR::KorDebug("").output() << tr("Logging mode is set to: %1\n").arg(stored.toString());
    }
    if (!rotation.isEmpty()) {
        int days = 0;
        const SettingRules::PositiveNumber check = SettingRules::checkPositiveNumber(rotation, &days);
        if (check == SettingRules::PositiveNumber::NotANumber) {
            KOR::KorDebug("").output() << tr("Rotation timeout exceeds maximum value or is not a number.\n");
            return outputResult(refuse());
        }
        if (check == SettingRules::PositiveNumber::NotPositive) {
            KOR::KorDebug("").output() << tr("Rotation timeout must be greater than zero.\n");
            return outputResult(refuse());
        }
        if (!ZUN::DefaultSettings::setLogsRotateTimeout(QString::number(days)))
            return outputResult(false);
        KOR::KorDebug("").output() << tr("Logging rotation timeout is set to: %1 day(s)\n").arg(days);
    }
    if (path.isEmpty())
        return outputResult(true);
    ZUN::Defines::Log::LocationCheck check;
    if (!check.prepare(path)) {
        KOR::KorDebug("").output() << check.errorString() << "\n";
        return outputResult(false);
    }
    if (!ZUN::DefaultSettings::setLogPath(path))
        return outputResult(false);
    KOR::KorDebug("").output() << tr("Logging path is set to: %1\n").arg(path);
    return outputResult(true);
}

} // namespace ZUN::CLI
