/*
 * Shows how backups treat symbolic links and changes it by mode name. The names and the
 * descriptions are used as parallel lists. The position of the matching name is what
 * setBackupMode() receives.
 */
#include "cli-classic/option/SymlinksBackup.h"

#include "platform/defines/SymlinkBackupMode.h"

#include <QTextStream>

namespace ParseCommand {

using ZUN::Defines::SymlinkBackupMode;

void SymlinksBackup::Get() {
    console() << tr("Symlinks backup mode:\n")
              << tr("    %1\n").arg(SymlinkBackupMode::getFromDefault().backupModeDescription());
}

void SymlinksBackup::Set(QHash<int, QString> values) {
    const QStringList names = SymlinkBackupMode::backupModeNames();
    const QStringList descriptions = SymlinkBackupMode::backupModeDescriptions();
    if (wantsHelp(values, OptionKey::Mode)) {
        QTextStream& out = console();
        out << tr("zun option -set symlinksbackup -mode mode_name\n") << "Modes:\n";
        // value() gives an empty text if a mode has no description at its position, where at()
        // would need the index to be valid.
        for (int i = 0; i < names.size(); ++i)
            out << tr("  %1: %2\n").arg(names.at(i), descriptions.value(i));
        return;
    }
    const QString text = values.value(OptionKey::Mode);
    int index = -1;
    // Letter case is ignored and the first match ends the loop; a name in third place gives index
    // 2, and no match leaves -1.
    for (int i = 0; i < names.size() && index < 0; ++i) {
        if (names.at(i).toLower() == text.toLower())
            index = i;
    }
    if (index < 0) {
        refuse(tr("Mode \"%1\" does not exist").arg(text));
        return;
    }
    SymlinkBackupMode mode = SymlinkBackupMode::getFromDefault();
    mode.setBackupMode(index);
    if (!mode.saveToDefault()) {
        outputResult(false);
        return;
    }
    console() << tr("Symlinks backup mode is set to:\n")
              << QStringLiteral("    %1: %2").arg(mode.backupModeName(), mode.backupModeDescription());
}

} // namespace ParseCommand
