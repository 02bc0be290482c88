/*
 * Shows or changes the default way symlinks are backed up. process() puts the mode option into
 * m_mode, and setOption() looks that name up among the names SymlinkBackupMode offers. The
 * position of the match becomes the new mode, which is saved as the default.
 */
#include "cli-gen2/settings/SymlinksBackupSetting.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/SymlinkBackupMode.h"

namespace ZUN::CLI {

using ZUN::Defines::SymlinkBackupMode;

SymlinksBackupSetting::SymlinksBackupSetting(const QString& name, const QString& description,
                                             SettingCommandType type)
    : BaseSetting(name, description, type)
    , m_modeOption(QStringList{QStringLiteral("m"), QStringLiteral("mode")},
                   tr("Ignore, SymlinkOnly, CurrentPlace, OriginalPlaces, OriginalPlaceAndSymlink"),
                   QStringLiteral("mode")) {
    addSetOption(m_modeOption);
}

int SymlinksBackupSetting::process(const QStringList& arguments) {
    const int code = BaseSetting::process(arguments);
    if (code != ProcessStarted)
        return code;
    // Without a mode the run goes on: setOption() answers an empty mode with the list of modes.
    if (isSetMode())
        setMandatoryOption(m_modeOption, m_mode);
    return finish();
}

bool SymlinksBackupSetting::getOption() {
    KOR::KorDebug("").output()
        << tr("Symlinks backup mode:\n")
        << tr("    %1\n").arg(SymlinkBackupMode::getFromDefault().backupModeDescription());
    return true;
}

bool SymlinksBackupSetting::setOption() {
    const QString text = m_mode.toString();
    const QStringList names = SymlinkBackupMode::backupModeNames();
    const QStringList descriptions = SymlinkBackupMode::backupModeDescriptions();
    if (text.isEmpty()) {
        QString lines;
        // The loop follows the names; value() gives an empty string where a description is
        // lacking, while at() must not be called out of range.
        for (int i = 0; i < names.size(); ++i)
            lines += tr("  %1: %2\n").arg(names.at(i), descriptions.value(i));
        KOR::KorDebug("").output() << tr("set symlinksbackup -mode mode_name\n") << "Modes:\n" << lines;
        return refuse();
    }
    for (int i = 0; i < names.size(); ++i) {
        // Both sides are lowered, so the mode can be typed in any letter case.
        if (names.at(i).toLower() != text.toLower())
            continue;
        SymlinkBackupMode mode = SymlinkBackupMode::getFromDefault();
        // The position in the list is passed as the mode itself, so the order of backupModeNames()
        // must match the mode numbers.
        mode.setBackupMode(i);
        if (!mode.saveToDefault())
            return outputResult(false);
        // The confirmation comes only after a successful save, and its name is read from the mode
        // object instead of repeating what was typed.
        KOR::KorDebug("").output()
            << tr("Symlinks backup mode is set to: ")
            << tr("%1 - %2\n").arg(mode.backupModeName(), mode.backupModeDescription());
        return outputResult(true);
    }
    // This point is reached only when no name matched, since a match returns from inside the loop.
    KOR::KorDebug("").output() << tr("Mode \"%1\" does not exist.\n").arg(text);
    return outputResult(refuse());
}

} // namespace ZUN::CLI
