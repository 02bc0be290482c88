#include "cli-gen2/config/CommandImportConfig.h"

#include "common/CommonHelpers.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace ZUN::CLI {

namespace {
namespace Import = ZUN::Common::Communication::Commands::Format::System::ImportConfiguration;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::Manager;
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
    if (!file.isFile()) {
        KOR::KorDebug("").output() << tr("file does not exist %1").arg(m_path.toString());
        return ProcessFailed;
    }
    // The service runs in a folder of its own: it must get the file the user meant.
    m_filePath = file.absoluteFilePath();
    return importConfig() ? ProcessStarted : ProcessFailed;
}

bool CommandImportConfig::importConfig() {
    if (Manager::instance().isNull()) {
        KOR::KorDebug("").output() << tr("Communication manager is 0x00");
        return false;
    }
    ICommand* command = Manager::instance()->commandFactory(Import::Name);
    if (!command) {
        KOR::KorDebug("").output() << tr("Communication command does not registered");
        return false;
    }
    connect(command, &ICommand::complite, this, &CommandImportConfig::onImportConfigResult);
    connect(command, &ICommand::error, this, &CommandImportConfig::onImportConfigResult);
    connect(command, &ICommand::timeout, this, &CommandImportConfig::onImportConfigResult);
    const QJsonObject params{
        {Import::Request::Profile, QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"))},
        {Import::Request::FilePath, m_filePath},
        {Import::Request::ReplaceBackupPrefix, m_replacePrefix.toBool()}};
    QJsonObject request = command->request().object();
    request.insert(ZUN::Common::Communication::Commands::Format::Header::Params, params);
    command->setRequest(QJsonDocument(request));
    command->exec();
    return true;
}

void CommandImportConfig::onImportConfigResult() {
    auto* command = qobject_cast<ICommand*>(sender());
    if (!command) {
        emit error(tr("Communication command does not exist"));
        return;
    }
    command->deleteLater();
    if (command->isError() || !command->isComplite() || !command->reply().isObject()) {
        emit error(tr("Local command reply format error"));
        return;
    }
    if (command->isReplyError()) {
        emit error(command->replyErrorString());
        return;
    }
    const QJsonObject data = command->reply()
                                 .object()
                                 .value(ZUN::Common::Communication::Commands::Format::Header::Data)
                                 .toObject();
    const QString message = data.value(Import::Reply::Result::Message).toString();
    switch (data.value(Import::Reply::Result::Key).toInt(0)) {
    case 0:
        emit error(message);
        return;
    case 1:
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
