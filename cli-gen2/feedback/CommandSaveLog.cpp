/*
 * Saves the diagnostic log to the given folder within the call to process(). saveLog() does the
 * work and returns a bool, which process() turns into a finished or error signal before it
 * returns.
 */
#include "cli-gen2/feedback/CommandSaveLog.h"

#include "common/Feedback.h"
#include "platform/core/KorDebug.h"

namespace ZUN::CLI {

HelpLine CommandSaveLog::helpLine() {
    return {QStringLiteral("save-log"), tr("save error report")};
}

CommandSaveLog::CommandSaveLog(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_pathOption(QStringList{QStringLiteral("p"), QStringLiteral("path")}, tr("Path to save log"),
                   QStringLiteral("path")) {
    addOption(m_pathOption, true);
}

int CommandSaveLog::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    if (!setMandatoryOption(m_pathOption, m_path))
        return ProcessUnknownCommand;
    if (saveLog())
        emit finished(ShowSuccessYes);
    else
        emit error(QString());
    return ProcessStarted;
}

bool CommandSaveLog::saveLog() {
    // The collector prints where the archive went, or why it could not go there.
    try {
        // Spaces around the path are dropped, so " /tmp/logs " means "/tmp/logs".
        QString folder = m_path.toString().trimmed();
        return Feedback::saveLog(folder);
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

} // namespace ZUN::CLI
