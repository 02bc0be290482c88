/*
 * Shows or changes the logging mode, the rotation days and the log folder. process() copies the
 * given options into m_mode, m_rotation and m_path, then finish() runs the work of the mode.
 * setOption() checks all the given values first, hands them to SettingRules::storeLogging()
 * together, and prints confirmations last. Its local variables carry what was given: a level of -1
 * or an empty text means the option was left out.
 */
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
    // The options are registered in set mode only, and each may be missing; setOption() deals with
    // the case where all three are.
    if (isSetMode()) {
        setOptionalOption(m_modeOption, m_mode);
        setOptionalOption(m_rotationOption, m_rotation);
        setOptionalOption(m_pathOption, m_path);
    }
    return finish();
}

bool LoggingModeSetting::getOption() {
    QString path = ZUN::DefaultSettings::getLogPath();
    // With no folder stored, the default one is shown, so the location line tells where logs go
    // without a setting.
    if (path.isEmpty())
        path = ZUN::DefaultSettings::getDefaultLogPath();
    // The three values go into one arg() call, so a percent sign with a digit in the path is not
    // taken for a place marker.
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
    // Level numbers start at 0, so -1 can stand for no mode given; it is passed on to
    // storeLogging() unchanged.
    int level = -1;
    // readMode() and readRotation() are static and cannot mark the refusal themselves, so it is
    // done here with refuse().
    if (!mode.isEmpty() && !readMode(mode, &level))
        return outputResult(refuse());
    int days = 0;
    if (!rotation.isEmpty() && !readRotation(rotation, &days))
        return outputResult(refuse());
    ZUN::Defines::Log::LocationCheck check;
    // The folder is prepared before anything is stored, so a folder that fails leaves the mode and
    // rotation as they were. This failure is not marked with refuse(), so finish() reports it
    // through error().
    if (!path.isEmpty() && !check.prepare(path)) {
        KOR::KorDebug("").output() << check.errorString() << "\n";
        return outputResult(false);
    }
    QMap<QString, QString> values;
    if (!rotation.isEmpty())
        values.insert(ZUN::SettingKey::LogsRotateTimeOut, QString::number(days));
    if (!path.isEmpty())
        values.insert(ZUN::SettingKey::LogPath, path);
    // The level travels beside the map rather than in it. With rotation 7 alone, the call gets -1
    // and one entry, "7".
    if (!SettingRules::storeLogging(level, values))
        return outputResult(false);
    QTextStream& out = KOR::KorDebug("").output();
    // Zero is a real level, the first name in the list, so the test must include it.
    if (level >= 0)
        out << tr("Logging mode is set to: %1\n").arg(Level::toString(level));
    if (!rotation.isEmpty())
        out << tr("Logging rotation timeout is set to: %1 day(s)\n").arg(days);
    if (!path.isEmpty())
        out << tr("Logging path is set to: %1\n").arg(path);
    return outputResult(true);
}

// The position of a name in Level::names() is used as the level number, so that list must stay in
// the order of the levels. Case is ignored: "HIGH" matches "High". On failure *level is left
// alone.
bool LoggingModeSetting::readMode(const QString& text, int* level) {
    const QStringList names = Level::names();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toLower() == text.toLower()) {
            *level = i;
            return true;
        }
    }
    KOR::KorDebug("").output() << tr("Mode \"%1\" does not exist.\n").arg(text.toLower());
    return false;
}

// Prints the reason for a refusal but not "Can't save values", which setOption() adds through
// outputResult().
bool LoggingModeSetting::readRotation(const QString& text, int* days) {
    const SettingRules::PositiveNumber check = SettingRules::checkPositiveNumber(text, days);
    if (check == SettingRules::PositiveNumber::NotANumber) {
        KOR::KorDebug("").output() << tr("Rotation timeout exceeds maximum value or is not a number.\n");
        return false;
    }
    if (check == SettingRules::PositiveNumber::NotPositive) {
        KOR::KorDebug("").output() << tr("Rotation timeout must be greater than zero.\n");
        return false;
    }
    return true;
}

} // namespace ZUN::CLI
