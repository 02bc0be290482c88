/*
 * Sends the service a request to export the configuration and reports its answer. process() parses
 * the options, turns the path text into the final file name through targetPath() and passes it to
 * exportConfig(), which sends the command and returns without waiting. The reply arrives later in
 * onExportConfigResult(), which ends the run with finished or error. m_targetPath carries the file
 * name from the request to the success message.
 */
#include "cli-gen2/config/CommandExportConfig.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/product/Configuration.h"
#include "platform/product/UserProfiles.h"

#include <QDir>
#include <QJsonObject>

namespace ZUN::CLI {

namespace {
namespace Export = ZUN::Common::Communication::Commands::Format::System::ExportConfiguration;
using ZUN::Common::Communication::ICommand;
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

// Works on text alone and never touches the disk, so only a trailing slash marks a folder. With
// current folder "/home/me" and generated name "cfg", "out/" becomes
// "/home/me/out/cfg.zunconfiguration" and "out" becomes "/home/me/out.zunconfiguration".
QString CommandExportConfig::targetPath(const QString& text, const QString& currentFolder,
                                        const QString& generatedName) {
    // Read from the original text because cleanPath() below drops the trailing slash.
    const bool folder = text.endsWith(QLatin1Char('/'));
    QString path = text;
    if (QDir::isRelativePath(path)) {
        path = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(path));
        // The root folder keeps its slash after cleaning: "../" taken from "/home" gives "/", and
        // a second slash must not be added.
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
    // Must be set before the request goes out, because the reply handler prints this member and
    // not the argument of exportConfig().
    m_targetPath = targetPath(m_path.toString(), QDir::currentPath(),
                              ZUN::Configuration::Manager::genConfigurationName());
    return exportConfig(m_targetPath) ? ProcessStarted : ProcessFailed;
}

bool CommandExportConfig::exportConfig(const QString& path) {
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    ICommand* command = ServiceCall::classic(Export::Name, &refusal);
    // Without a command there will be no reply, so the reason is printed here and process()
    // returns ProcessFailed.
    if (!command) {
        KOR::KorDebug("").output()
            << ServiceCall::Unavailable{tr("Communication manager is 0x00"),
                                        tr("Communication command does not registered")}
                   .textFor(refusal);
        return false;
    }
    const QJsonObject params{{Export::Request::Profile, ZUN::INFO::UserProfiles::currentName()},
                             {Export::Request::Path, path},
                             {Export::Request::RemovePasswords, m_removePassword.toBool()}};
    ServiceCall::setParams(command, params);
    ServiceCall::send(command, this, &CommandExportConfig::onExportConfigResult);
    return true;
}

// Must run as a slot, since sender() is how it finds the command that replied. An answer that was
// read correctly may still carry an error text from the service, so both kinds of failure end up
// in one string.
void CommandExportConfig::onExportConfigResult() {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    QString failure;
    QJsonObject data;
    if (!command)
        failure = tr("Communication command do not registrate");
    else if (ServiceCall::readAnswer(command, &data, &failure))
        failure = data.value(Export::Reply::Error).toString();
    if (!failure.isEmpty()) {
        emit error(failure);
        return;
    }
    KOR::KorDebug("").output() << tr("Configuration successfully exported to %1 \n").arg(m_targetPath);
    emit finished(ShowSuccessYes);
}

} // namespace ZUN::CLI
