/*
 * Asks the service to import a configuration file and turns its answer into the outcome of the
 * run. process() checks the options and the file before anything is sent, then importConfig()
 * sends the request and returns at once. onImportConfigResult() receives the reply later and picks
 * the outcome from the result code in it. m_filePath links the two halves: it is sent in the
 * request and shown again on success.
 */
#include "cli-gen2/config/CommandImportConfig.h"

#include "common/CommonHelpers.h"
#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/product/UserProfiles.h"

#include <QFileInfo>
#include <QJsonObject>

namespace ZUN::CLI {

namespace {
namespace Import = ZUN::Common::Communication::Commands::Format::System::ImportConfiguration;
using ZUN::Common::Communication::ICommand;
} // namespace

HelpLine CommandImportConfig::helpLine() {
    return {QStringLiteral("import"), tr("import backup configuration from the file")};
}

CommandImportConfig::CommandImportConfig(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_pathOption(QStringList{QStringLiteral("p"), QStringLiteral("path")},
                   tr("Specify path to configuration archive file"), QStringLiteral("path"))
    , m_replacePrefixOption(
          QStringLiteral("replace-prefix"),
          tr("Specify to replace backup prefix in the imported accounts with current machine name"),
          QStringLiteral("replacePrefix")) {
    addOption(m_pathOption, true);
    addOption(m_replacePrefixOption, true);
}

int CommandImportConfig::process(const QStringList& arguments) {
    const int code = exec(arguments);
    if (code != ProcessStarted)
        return code;
    if (!setMandatoryOption(m_pathOption, m_path) ||
        !setSwitchModeOption(m_replacePrefixOption, m_replacePrefix, false))
        return ProcessUnknownCommand;
    const QFileInfo file(m_path.toString());
    // isFile() is also false for a folder, so a folder path is refused with the same message. A
    // relative path is looked up from the current folder of this process.
    if (!file.isFile()) {
        KOR::KorDebug("").output() << tr("file does not exist %1").arg(m_path.toString());
        return ProcessFailed;
    }
    // The service runs in a folder of its own: it must get the file the user meant.
    m_filePath = file.absoluteFilePath();
    return importConfig() ? ProcessStarted : ProcessFailed;
}

// Returns true once the request is sent, which says nothing yet about the import itself. It
// returns false when no command could be obtained; the reason is then already printed and no reply
// will follow.
bool CommandImportConfig::importConfig() {
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ICommand* command = ServiceCall::classic(Import::Name, &refusal);
    if (!command) {
        KOR::KorDebug("").output()
            << ServiceCall::Unavailable{tr("Communication manager is 0x00"),
                                        tr("Communication command does not registered")}
                   .textFor(refusal);
        return false;
    }
    const QJsonObject params{{Import::Request::Profile, ZUN::INFO::UserProfiles::currentName()},
                             {Import::Request::FilePath, m_filePath},
                             {Import::Request::ReplaceBackupPrefix, m_replacePrefix.toBool()}};
    ServiceCall::setParams(command, params);
    ServiceCall::send(command, this, &CommandImportConfig::onImportConfigResult, Qt::AutoConnection);
    return true;
}

// Depends on sender(), so it works only when invoked by the signal of the command. A missing
// command or an unreadable answer ends the run before the result code is looked at.
void CommandImportConfig::onImportConfigResult() {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    if (!command) {
        emit error(tr("Communication command does not exist"));
        return;
    }
    QJsonObject data;
    QString failure;
    if (!ServiceCall::readAnswer(command, &data, &failure)) {
        emit error(failure);
        return;
    }
    const QString message = data.value(Import::Reply::Result::Message).toString();
    // A reply whose result code is absent or not a number reads as 0 and so ends as an error with
    // the message of the service.
    switch (data.value(Import::Reply::Result::Key).toInt(0)) {
    case 0:
        emit error(message);
        return;
    case 1:
        // The details are printed before the error signal, so the user sees what the service
        // reported even though the run fails.
        printResult(data);
        emit error(message);
        return;
    case 2:
        printResult(data);
        KOR::KorDebug("").output() << tr("Configuration successfully imported from %1\n").arg(m_filePath);
        emit finished(ShowSuccessYes);
        return;
    default:
        emit finished(ShowSuccessYes);
        return;
    }
}

} // namespace ZUN::CLI
