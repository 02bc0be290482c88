/*
 * Turns the item and action options of a plan command into settings of a BackupFile, returning
 * false when they cannot be used. Pre and post actions share initAction, which takes the command
 * line, has checkFilePermissions test the program that getProgramPath cuts from it, and then
 * applies the on/off switch. An option that is not given leaves the plan's present value alone, so
 * the same code serves a fresh plan and one that already has settings.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "common/CommonHelpers.h"
#include "definitions/CliTables.h"
#include "platform/core/KorDebug.h"

#include <QFileInfo>

#include <unistd.h>

namespace ZUN::CLI {

using ZUN::Info::Plan::BackupFile;

namespace {
QString bracketed(const QCommandLineOption& option) {
    return QLatin1Char('[') + option.names().join(QLatin1Char(',')) + QLatin1Char(']');
}
} // namespace

bool CommandPlanBase::initIncludeExcludeItems(BackupFile& plan) {
    QStringList list;
    if (isSet(m_sourceOption) && !CommonHelpers::PrepareList(values(m_sourceOption), &list))
        return false;
    // Having no new items is acceptable only when the plan already holds some; those then stay as
    // they are.
    if (list.isEmpty()) {
        if (plan.items().isEmpty()) {
            KOR::KorDebug("").output()
                << tr("At least one file or directory for backup should be specified.\n");
            return false;
        }
    } else {
        plan.setItems(list);
    }
    // The list is reused: without this clear, and with no exclude option given, the source paths
    // would be stored as exclude items below.
    list.clear();
    if (isSet(m_excludeOption) && !CommonHelpers::PrepareList(values(m_excludeOption), &list))
        return false;
    if (!list.isEmpty())
        plan.setExcludeItems(list);
    return true;
}

// In '"/opt/my app/run" -v' the quote at 0 pairs with the one at 16, so the scan jumps to 17,
// finds the blank there and keeps 17 characters; dropping the outer quotes leaves /opt/my app/run.
QString CommandPlanBase::getProgramPath(const QString& commandLine) {
    // The program word ends at the first blank outside a quoted section; a quote without a
    // closing partner protects nothing.
    int end = 0;
    while (end < commandLine.size()) {
        const QChar c = commandLine.at(end);
        if (c == QLatin1Char('"')) {
            const int closing = commandLine.indexOf(QLatin1Char('"'), end + 1);
            if (closing > 0) {
                end = closing + 1;
                continue;
            }
        }
        if (c == QLatin1Char(' '))
            break;
        ++end;
    }
    QString program = commandLine.left(end);
    if (program.startsWith(QLatin1Char('"')))
        program.remove(0, 1);
    if (program.endsWith(QLatin1Char('"')))
        program.chop(1);
    return program;
}

bool CommandPlanBase::checkFilePermissions(const QString& commandLine) {
    if (!commandLine.startsWith(QLatin1Char('"'))) {
        KOR::KorDebug("").output() << tr(
            "The path(s) specified for --pre-action-command or --post-action-command must match one of "
            "the formats: “\\“path/to/file\\” arg1 arg2” or '\"/path/to/file\" arg1 arg2'.\n");
        return false;
    }
    const QString program = getProgramPath(commandLine);
    if (!QFileInfo::exists(program)) {
        KOR::KorDebug("").output() << tr("The file does not exist.\n");
        return false;
    }
    // access() judges by the real user of this process and takes raw bytes, so the name is first
    // put into the file system's encoding.
    if (::access(QFile::encodeName(program).constData(), X_OK) != 0) {
        KOR::KorDebug("").output() << tr("The file does not have execute permission.\n");
        return false;
    }
    return true;
}

// The command is applied first and enables the action, so a switch of false after it stores the
// program but leaves it disabled. A switch of true needs the command on the same command line,
// even if the action already has a program. Each refusal happens before the action is changed.
bool CommandPlanBase::initAction(ZUN::Info::Plan::Action& action, const QCommandLineOption& commandOption,
                                 const QCommandLineOption& switchOption) {
    const auto mandatory = [&] {
        KOR::KorDebug("").output() << tr("Usage of ") << bracketed(commandOption)
                                   << tr(" is mandatory with  ") << bracketed(switchOption) << tr(" true.")
                                   << "\n";
        return false;
    };
    QString commandLine;
    if (isSet(commandOption)) {
        commandLine = value(commandOption);
        if (commandLine.isEmpty())
            return mandatory();
        if (!checkFilePermissions(commandLine))
            return false;
        action.setProgram(commandLine);
        action.setEnabled(true);
    }
    if (isSet(switchOption)) {
        if (isTrue(switchOption)) {
            if (commandLine.isEmpty())
                return mandatory();
            action.setEnabled(true);
        } else {
            action.setEnabled(false);
        }
    }
    return true;
}

bool CommandPlanBase::initPreAction(BackupFile& plan) {
    if (!initAction(plan.actions().pre(), m_preActionCommandOption, m_preActionEnabledOption))
        return false;
    if (isSet(m_preActionExitOnFailOption))
        plan.actions().pre().setTerminateOnFailure(isTrue(m_preActionExitOnFailOption));
    return true;
}

bool CommandPlanBase::initPostAction(BackupFile& plan) {
    if (!initAction(plan.actions().post(), m_postActionCommandOption, m_postActionEnabledOption))
        return false;
    if (isSet(m_postActionRunOnFailOption))
        plan.actions().post().setRunOnBackupFailure(isTrue(m_postActionRunOnFailOption));
    return true;
}

} // namespace ZUN::CLI
