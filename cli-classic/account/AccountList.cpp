/*
 * Handles the account command: it parses the switches, then either fetches the accounts from the
 * service and prints them, or passes one name on for synchronising. The two formatters just turn
 * the fetched array into a string, so they can be used without the service or the console.
 */
#include "cli-classic/AccountSync.h"
#include "cli-classic/CommandsParser.h"
#include "cli-classic/RunResult.h"
#include "cli-classic/account/AccountCommands.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/Sync.h"
#include "platform/core/ControlText.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/KorDebug.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ParseCommand {

namespace {
namespace Reply = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
}

namespace _private {

// Two passes: the first finds the longest name, the second pads each name to it so the colons line
// up. With names of 2 and 5 visible characters the width is 5, and the shorter one gets 3 spaces
// before " : ".
QString accountTable(const QJsonArray& accounts) {
    int width = 0;
    // Measured on the visible() form because that is what gets printed; the raw length could
    // differ and break the alignment.
    for (const QJsonValue& value : accounts)
        width = qMax(width,
                     KOR::ControlText::visible(value.toObject().value(Reply::DisplayName).toString()).size());
    QString table;
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        // A type that is missing or not a number becomes -1 instead of 0, which could be taken for
        // a real type.
        const auto type = static_cast<KOR::Cloud::Type>(account.value(Reply::Type).toInt(-1));
        table +=
            KOR::ControlText::visible(account.value(Reply::DisplayName).toString()).leftJustified(width) +
            QStringLiteral(" : ") + KOR::Cloud::TypeName.value(type) + QLatin1Char('\n');
    }
    return table;
}

// The used space is a 64-bit count of bytes: accounts past 2 GiB show their real size.
QString accountJson(const QJsonArray& accounts) {
    QJsonArray list;
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        // A value that cannot be read as a 64-bit integer is listed as 0, so one bad entry does
        // not lose the whole list.
        const qint64 used =
            Platform::JsonNumber::read(account.value(Reply::SpaceUsed), Platform::JsonNumber::Lowest,
                                       Platform::JsonNumber::Highest, Reply::SpaceUsed)
                .value_or(0);
        // The size is written as a string, since many JSON readers hold numbers as doubles, which
        // are exact just up to 2^53.
        list.append(QJsonObject{{QStringLiteral("Name"), account.value(Reply::DisplayName).toString()},
                                {QStringLiteral("SpaceUsed"), QString::number(used)}});
    }
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("Accounts"), list}}).toJson(QJsonDocument::Compact));
}

} // namespace _private

void account(const QStringList& args) {
    QTextStream& console = KOR::KorDebug("").output();
    // Checked before parsing, so -h anywhere among the arguments shows help and nothing else runs.
    if (args.isEmpty() || args.contains(QStringLiteral("-h")) || args.contains(QStringLiteral("--help"))) {
        console
            << "account [-l] [-sync acc_name]\n\t-l              : list all accounts\n\t-sync acc_name  : "
               "synchronize account.\n\t-h show help\n";
        return;
    }
    bool list = false;
    bool json = false;
    QString sync;
    zun::PARSER::commands_parser parser;
    // The last argument tells a switch (true) from an option that takes the next word as its value
    // (false), as -sync does.
    parser.register_node(
        "-l", [&list](const QString&) { list = true; }, true);
    parser.register_node(
        "-json", [&json](const QString&) { json = true; }, true);
    parser.register_node(
        "-sync", [&sync](const QString& value) { sync = value; }, false);
    parser.set_str_list_to_parse(args);
    parser.start_parse();
    if (parser.getIsError())
        return;
    // Listing wins when -l and -sync are both given. Without -l, -json has no effect.
    if (list) {
        const QPair<bool, QJsonArray> accounts = ZUN::Common::Communication::Commands::Sync::getConnections();
        if (!accounts.first) {
            Cli::RunResult::markFailed();
            return;
        }
        console << (json ? _private::accountJson(accounts.second) : _private::accountTable(accounts.second));
        return;
    }
    if (!sync.isEmpty())
        helper::syncronize_account(sync);
}

} // namespace ParseCommand
