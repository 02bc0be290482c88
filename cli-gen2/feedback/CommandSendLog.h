#pragma once

#include "cli-gen2/CommandBase.h"

#include <QCommandLineOption>
#include <QVariant>

namespace ZUN::CLI {

// feedback send-log: builds the diagnostic archive and sends it to support, to the vendor's
// report-issue service in standalone mode, through the backup service in managed mode.
class CommandSendLog : public CommandBase {
    Q_OBJECT
public:
    explicit CommandSendLog(QObject* parent);
    static HelpLine helpLine();

    int process(const QStringList& args) override;

    bool sendLog();

private:
    // Managed mode offers no e-mail option at all, so its parser rejects -e like any unknown option.
    const bool m_standalone;
    QCommandLineOption m_userOption;
    QCommandLineOption m_emailOption;
    QCommandLineOption m_messageOption;
    QCommandLineOption m_localOption;
    QVariant m_user;
    QVariant m_email;
    QVariant m_message;
    QVariant m_local = false;
};

} // namespace ZUN::CLI
