#include "cli-gen2/config/CommandExportConfig.h"

#include "definitions/ClassicCommands.h"
#include "platform/communication/Manager.h"
#include "platform/core/KorDebug.h"
#include "platform/product/Configuration.h"

#include <QDir>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace ZUN::CLI {

namespace {
namespace Export = ZUN::Common::Communication::Commands::Format::System::ExportConfiguration;
using ZUN::Common::Communication::ICommand;
using ZUN::Common::Communication::Manager;
const QString Extension = QStringLiteral(".zunconfiguration");
} // namespace

HelpLine CommandExportConfig::helpLine() {
    return {QStringLiteral("export"), tr("export backup configuration to the specific file")};
}

CommandExportConfig::CommandExportConfig(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_pathOption(QStringList{QStringLiteral("p"), QStringLiteral("path")},
                   tr("The target path for configuration file"), QStringLiteral("path"))
    , m_removePasswordOption(
          QStringLiteral("remove-password"),
          tr("Specifies whether to remove passwords from exported configuration (master password and "
             "encryption "
             "password). This option also disables encryption for backup plans. Possible values: true, "
             "false(default)"),
          QStringLiteral("removePassword")) {
    addOption(m_pathOption, true);
    addOption(m_removePasswordOption, false);
}

QString CommandExportConfig::targetPath(const QString& text, const QString& currentFolder,
                                        const QString& generatedName) {
    const bool folder = text.endsWith(QLatin1Char('/'));
    QString path = text;
    if (QDir::isRelativePath(path)) {
        path = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
        if (folder && !path.endsWith(QLatin1Char('/')))
            path += QLatin1Char('/');
    }
    if (folder)
        path += generatedName;
    if (!path.endsWith(Extension))
        path += Extension;
    return path;
}

int CommandExportConfig::process(const QStringList& arguments) {
    const int code = exec(arguments);
    if (code != ProcessStarted)
        return code;
    if (!setMandatoryOption(m_pathOption, m_path) ||
        !setSwitchModeOption(m_removePasswordOption, m_removePassword, false))
        return ProcessUnknownCommand;
    m_targetPath = targetPath(m_path.toString(), QDir::currentPath(),
                              ZUN::Configuration::Manager::genConfigurationName());
    return exportConfig(m_targetPath) ? ProcessStarted : ProcessFailed;
}

bool CommandExportConfig::exportConfig(const QString& path) {
    if (Manager::instance().isNull()) {
        KOR::KorDebug("").output() << tr("Communication manager is 0x00");
        return false;
    }
    ICommand* command = Manager::instance()->commandFactory(Export::Name);
    if (!command) {
        KOR::KorDebug("").output() << tr("Communication command does not registered");
        return false;
    }
    connect(command, &ICommand::complite, this, &CommandExportConfig::onExportConfigResult,
            Qt::QueuedConnection);
    connect(command, &ICommand::error, this, &CommandExportConfig::onExportConfigResult,
            Qt::QueuedConnection);
    connect(command, &ICommand::timeout, this, &CommandExportConfig::onExportConfigResult,
            Qt::QueuedConnection);
    const QJsonObject params{
        {Export::Request::Profile, QProcessEnvironment::systemEnvironment().value(QStringLiteral("USER"))},
        {Export::Request::Path, path},
        {Export::Request::RemovePasswords, m_removePassword.toBool()}};
    QJsonObject request = command->request().object();
    request.insert(ZUN::Common::Communication::Commands::Format::Header::Params, params);
    command->setRequest(QJsonDocument(request));
    command->exec();
    return true;
}

void CommandExportConfig::onExportConfigResult() {
    auto* command = qobject_cast<ICommand*>(sender());
    QString failure;
    if (!command) {
        failure = tr("Communication command do not registrate");
    } else if (command->isError() || !command->isComplite() || !command->reply().isObject()) {
        failure = tr("Local command reply format error");
    } else if (command->isReplyError()) {
        failure = command->replyErrorString();
    } else {
        failure = command->reply()
                      .object()
                      .value(ZUN::Common::Communication::Commands::Format::Header::Data)
                      .toObject()
                      .value(Export::Reply::Error)
                      .toString();
    }
    if (command)
        command->deleteLater();
    if (!failure.isEmpty()) {
        emit error(failure);
        return;
    }
    KOR::KorDebug("").output() << tr("Configuration successfully exported to %1 \n").arg(m_targetPath);
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
