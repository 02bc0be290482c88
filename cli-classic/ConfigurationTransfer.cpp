#include "cli-classic/CommandsParser.h"
#include "cli-classic/Outputs.h"
#include "cli-classic/ParseCommand.h"
#include "cli-classic/RunResult.h"
#include "common/CommonHelpers.h"
#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"
#include "platform/product/Configuration.h"
#include "platform/product/UserProfiles.h"
#include "common/Interruption.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ParseCommand {

namespace {
namespace System = ZUN::Common::Communication::Commands::Format::System;
using SHARED::Templates::get_func_to_save;

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

// A refused export or import is shown as well as logged, and fails the run.
void reportFailure(const QString& failure) {
    // A wait the run's end cut short (an interrupt) had no answer: there is nothing to report.
    if (ZUN::CLI::Interruption::ended())
        return;
    KOR::KorDebug("ZUN").warning() << failure;
    KOR::KorDebug("").output() << failure << "\n";
    Cli::RunResult::markFailed();
}

// Sends the request with the profile; the reply's "data", or throws why there is none. The two
// commands name a missing command each in their own words.
QJsonObject request(const QString& name, const QString& notRegistered, QJsonObject params) {
    namespace ServiceCall = ZUN::CLI::ServiceCall;
    ServiceCall::Classic* command = ServiceCall::classic(
        name, ServiceCall::Unavailable{QStringLiteral("Commnunication manager is 0x00"), notRegistered});
    params.insert(System::ExportConfiguration::Request::Profile, ZUN::INFO::UserProfiles::currentName());
    ServiceCall::setParams(command, params);
    QJsonObject data;
    QString failure;
    if (!ServiceCall::sendAndWait(command, &data, &failure))
        throw failure;
    return data;
}
} // namespace

QString exportPath(const QString& given) {
    QString path = given;
    if (path.isEmpty()) {
        const QDir documents(QDir::home().filePath(tr("Documents")));
        path = documents.exists() ? documents.absolutePath() : QDir::home().absolutePath();
    }
    if (path.endsWith(QLatin1Char('\\')))
        path = QDir::fromNativeSeparators(path);
    if (path.endsWith(QLatin1Char('/')))
        path += ZUN::Configuration::Manager::genConfigurationName();
    if (!path.endsWith(QLatin1String(".zunconfiguration")))
        path += QStringLiteral(".zunconfiguration");
    return path;
}

void exportConfiguration(const QStringList& args) {
    QTextStream& console = KOR::KorDebug("").output();
    if (args.isEmpty()) {
        console << Outputs::export_configuration() << "\n";
        return;
    }
    bool help = false;
    bool removePasswords = false;
    QString file;
    zun::PARSER::commands_parser parser;
    parser.register_node("-h", get_func_to_save(help), true);
    parser.register_node("-f", get_func_to_save(file), false);
    parser.register_node("-rp", get_func_to_save(removePasswords), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (help) {
        console << Outputs::export_configuration() << "\n";
        return;
    }
    const QString path = exportPath(file);
    try {
        const QJsonObject data =
            request(System::ExportConfiguration::Name, tr("Commnunication command does not registrate"),
                    {{System::ExportConfiguration::Request::Path, path},
                     {System::ExportConfiguration::Request::RemovePasswords, removePasswords}});
        const QString error = data.value(System::ExportConfiguration::Reply::Error).toString();
        if (!error.isEmpty())
            throw error;
        console << tr("Configuration successfully exported to %1 \n").arg(path);
    } catch (const QString& failure) {
        reportFailure(failure);
    }
}

void importConfiguration(const QStringList& args) {
    namespace Import = System::ImportConfiguration;
    QTextStream& console = KOR::KorDebug("").output();
    if (args.isEmpty()) {
        console << Outputs::import_configuration() << "\n";
        return;
    }
    bool help = false;
    bool replacePrefix = false;
    QString file;
    zun::PARSER::commands_parser parser;
    parser.register_node("-h", get_func_to_save(help), true);
    parser.register_node("-f", get_func_to_save(file), false);
    parser.register_node("-m", get_func_to_save(replacePrefix), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (help) {
        console << Outputs::import_configuration() << "\n";
        return;
    }
    try {
        if (file.isEmpty())
            throw tr("filePath parameter is empty");
        if (!QFileInfo(file).isFile())
            throw tr("file does not exist %1").arg(file);
        const QJsonObject data = request(
            Import::Name, tr("Commnunication command does not registered"),
            {{Import::Request::FilePath, file}, {Import::Request::ReplaceBackupPrefix, replacePrefix}});
        const int result = data.value(Import::Reply::Result::Key).toInt(-1);
        if (result == 2 || result == 1)
            ZUN::CLI::printResult(data);
        if (result == 2)
            console << tr("Configuration successfully imported from %1\n").arg(file);
        else if (result == 1 || result == 0)
            throw data.value(Import::Reply::Result::Message).toString();
    } catch (const QString& failure) {
        reportFailure(failure);
    }
}

} // namespace ParseCommand
