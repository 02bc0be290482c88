#include "cli-classic/CommandsParser.h"
#include "cli-classic/JsonKeys.h"
#include "cli-classic/Output.h"
#include "cli-classic/OutputObject.h"
#include "cli-classic/ParseCommand.h"
#include "definitions/ClassicCommands.h"
#include "definitions/ContentFormat.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Templates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

namespace ParseCommand {

namespace {

namespace Keys = Cli::Commands::Json::ListObject;
namespace DataType = ZUN::Common::Communication::Commands::Format::Content::DataType;
using ZUN::Common::Communication::Commands::Sync;

QString tr(const char* text) {
    return QCoreApplication::translate("ParseCommand", text);
}

QString notValid(const QString& name) {
    return tr("Account name '%1' is not valid. Use 'zun account -l' to list available accounts").arg(name);
}

// The modification time as the repository keeps it, written as local time in ISO form; empty for
// a text that does not match its pattern.
QString dateOf(const QJsonObject& element) {
    const QDateTime date =
        QDateTime::fromString(element.value(DataType::DateModifiedUtc).toString(), DataType::DatePattern);
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) : QString();
}

QJsonObject fileFacts(const QJsonObject& element) {
    return QJsonObject{{Keys::Size, element.value(DataType::Size)},
                       {Keys::Date, dateOf(element)},
                       {Keys::IsCompressed, element.value(DataType::IsCompressed).toInt() == 1},
                       {Keys::IsEncrypted, element.value(DataType::IsEncrypted).toInt() == 1}};
}

int typeOf(const QJsonValue& element) {
    return element.toObject().value(DataType::Type).toInt(-1);
}

// The folder that holds the path: the path without its last part (an empty one included).
QString parentOf(const QString& path) {
    QStringList parts = path.split(QLatin1Char('/'));
    parts.removeLast();
    return parts.join(QLatin1Char('/'));
}

// The content under a path, or the versions of a file. A listing the service cannot give fails the
// command with the service's reason: a repository that cannot be read is not an empty one.
bool content(const QUuid& account, const QString& path, bool versions, QJsonArray* listing) {
    QString error;
    const QPair<bool, QJsonArray> answer = Sync::getAccountContent(account, path, versions, &error);
    if (!answer.first) {
        Cli::Output::printError() << (error.isEmpty() ? tr("Get account content error") : error);
        return false;
    }
    *listing = answer.second;
    return true;
}

// An empty listing is a folder that holds nothing only when its parent lists it; false in `read`
// when the parent cannot be listed.
bool folderExists(const QUuid& account, const QString& path, bool* read) {
    const QString parent = parentOf(path);
    QJsonArray listing;
    *read = content(account, parent, false, &listing);
    for (const QJsonValue& element : qAsConst(listing)) {
        if (typeOf(element) == DataType::TypeValue::Folder &&
            parent + QLatin1Char('/') + element.toObject().value(DataType::Name).toString() == path)
            return true;
    }
    return false;
}

} // namespace

void listHelpOutput() {
    KOR::KorDebug("").output() << "list -a <account_name> [-f <path_to_file>] [-d <path_to_dir>] [-json]\n"
                                  "    -a account_name  :  Account name\n"
                                  "    -f path_to_file  :  Backup file\n"
                                  "    -d path_to_dir   :  Backup directory\n"
                                  "    -json            :  JSON status to stdout\n"
                                  "    -h show help";
}

QJsonObject convertRestoreContentDirToWin(const QString& path, const QJsonArray& listing) {
    QJsonArray folders;
    QJsonArray files;
    for (const QJsonValue& value : listing) {
        const QJsonObject element = value.toObject();
        const int type = typeOf(value);
        if (type == DataType::TypeValue::Folder) {
            folders.append(QJsonObject{{Keys::Name, element.value(DataType::Name)}});
        } else if (type == DataType::TypeValue::File) {
            QJsonObject file = fileFacts(element);
            file.insert(Keys::Name, element.value(DataType::Name));
            files.append(file);
        }
    }
    return QJsonObject{
        {Keys::Path, path},
        {Keys::Folders, folders},
        {Keys::Files, files},
        {Keys::Info, QStringLiteral("Folders: %1, Files: %2").arg(folders.size()).arg(files.size())}};
}

QJsonObject convertRestoreContentVersionsToWin(const QString& path, const QJsonArray& listing) {
    QJsonArray versions;
    for (const QJsonValue& value : listing) {
        if (typeOf(value) == DataType::TypeValue::Version)
            versions.append(fileFacts(value.toObject()));
    }
    return QJsonObject{{Keys::Path, path},
                       {Keys::Versions, versions},
                       {Keys::Info, versions.isEmpty()
                                        ? QStringLiteral("Not found")
                                        : QStringLiteral("Versions: %1").arg(versions.size())}};
}

void list(const QStringList& args) {
    using SHARED::Templates::get_func_to_save;
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        listHelpOutput();
        return;
    }
    QString name;
    QStringList files;
    QStringList folders;
    bool json = false;
    zun::PARSER::commands_parser parser;
    parser.register_node("-a", get_func_to_save(name), false);
    parser.register_node("-f", get_func_to_save(files), false);
    parser.register_node("-d", get_func_to_save(folders), false);
    parser.register_node("-json", get_func_to_save(json), true);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    if (name.isEmpty()) {
        Cli::Output::printError() << notValid(name);
        return;
    }
    const QPair<bool, QJsonArray> accounts = Sync::getConnections();
    if (!accounts.first) {
        Cli::Output::printError() << tr("Get accounts list error");
        return;
    }
    if (!json) {
        Cli::Output::printError() << "Use -json. Other output formats are not supported now\n";
        return;
    }
    namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
    QUuid account;
    for (const QJsonValue& value : accounts.second) {
        if (value.toObject().value(Reply::DisplayName).toString() == name) {
            account = QUuid(value.toObject().value(Reply::ID).toString());
            break;
        }
    }
    if (account.isNull()) {
        Cli::Output::printError() << notValid(name);
        Cli::Output::printError() << tr("Selected account '%1' not found").arg(name);
        return;
    }
    QJsonObject& result = Cli::Json::OutputObject::instance()->object();
    result.insert(Keys::Account,
                  QJsonObject{{Keys::Name, name},
                              {Keys::ID, account.toString(QUuid::WithoutBraces)},
                              {Keys::Connection, QStringLiteral("Connection settings is OK")}});
    QJsonArray directories;
    for (const QString& folder : qAsConst(folders)) {
        QJsonArray listing;
        if (!content(account, folder, false, &listing))
            return;
        QJsonObject object = convertRestoreContentDirToWin(folder, listing);
        bool read = true;
        if (listing.isEmpty() && !folderExists(account, folder, &read))
            object.insert(Keys::Info, QStringLiteral("Not found"));
        if (!read)
            return;
        directories.append(object);
    }
    QJsonArray versions;
    for (const QString& file : qAsConst(files)) {
        QJsonArray listing;
        if (!content(account, file, true, &listing))
            return;
        versions.append(convertRestoreContentVersionsToWin(file, listing));
    }
    result.insert(Keys::Directories, directories);
    result.insert(Keys::FileVersions, versions);
    result.insert(Cli::Commands::Json::BaseObject::Result,
                  Cli::Commands::Json::BaseObject::ResultValue::Success);
}

} // namespace ParseCommand
