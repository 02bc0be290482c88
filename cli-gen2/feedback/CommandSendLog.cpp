/*
 * Sends the diagnostic log together with the user's name and message, within the call to
 * process(). The mode is read once at construction, and the same flag decides which options exist,
 * which are mandatory and what sendLog() passes on. process() turns the bool from sendLog() into
 * the finished or error signal.
 */
#include "cli-gen2/feedback/CommandSendLog.h"

#include "common/Feedback.h"
#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"

namespace ZUN::CLI {

HelpLine CommandSendLog::helpLine() {
    return {QStringLiteral("send-log"), tr("send error report")};
}

CommandSendLog::CommandSendLog(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_standalone(SHARED::defines::common::is_standalone())
    , m_userOption(QStringList{QStringLiteral("u"), QStringLiteral("user")}, tr("User name"),
                   QStringLiteral("userName"))
    , m_emailOption(QStringList{QStringLiteral("e"), QStringLiteral("email")}, tr("User email"),
                    QStringLiteral("userEmail"))
    , m_messageOption(QStringList{QStringLiteral("m"), QStringLiteral("message")}, tr("Message"),
                      QStringLiteral("Message"))
    , m_localOption(QStringList{QStringLiteral("l"), QStringLiteral("local")}, tr("Save log to local path"),
                    QStringLiteral("true/false")) {
    addOption(m_userOption, true);
    // process() asks for the e-mail under the same condition; the two must change together, or the
    // run would demand an option that its parser does not know.
    if (m_standalone)
        addOption(m_emailOption, true);
    addOption(m_messageOption, true);
    addOption(m_localOption, true);
}

int CommandSendLog::process(const QStringList& args) {
    const int code = exec(args);
    if (code != ProcessStarted)
        return code;
    if (m_standalone && !setMandatoryOption(m_emailOption, m_email))
        return ProcessUnknownCommand;
    if (!setMandatoryOption(m_userOption, m_user))
        return ProcessUnknownCommand;
    // The result is not checked, so a run without a message goes on.
    setOptionalOption(m_messageOption, m_message);
    if (!setSwitchModeOption(m_localOption, m_local, false))
        return ProcessUnknownCommand;
    // Both outcomes are signalled before process() returns, which is why ProcessStarted is
    // returned even after a failure.
    if (sendLog())
        emit finished(ShowSuccessNo);
    else
        emit error(QString());
    return ProcessStarted;
}

bool CommandSendLog::sendLog() {
    // The collector prints its progress and the support case it was given, or why it failed.
    try {
        // In managed mode the e-mail is passed as an empty string.
        return Feedback::sendLog(m_user.toString(), m_standalone ? m_email.toString() : QString(),
                                 m_message.toString(), m_local.toBool());
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return false;
    }
}

} // namespace ZUN::CLI
