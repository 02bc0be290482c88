/*
 * Prints the details of one storage account picked out of the service's account list. process
 * turns the command line into a search key in m_key and m_byId, infoAccount sends the request, and
 * onInfoAccountResult searches the reply when it arrives. The request carries no key, so both
 * members must be set before it is sent and stay unchanged until the reply is handled. A match
 * ends in finished, while a failed request or a list without a match ends in error.
 */
#include "cli-gen2/account/CommandInfoAccount.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "definitions/CloudTypes.h"
#include "platform/communication/ICommand.h"
#include "platform/core/ControlText.h"
#include "platform/core/KorDebug.h"

#include <QJsonArray>
#include <QUuid>

namespace ZUN::CLI {

namespace {
namespace Format = ZUN::Common::Communication::Commands::Format;
namespace Reply = Format::Storage::GetConnection::Reply;
using ZUN::Common::Communication::ICommand;

// Gives one indented, newline-terminated row, so formatAccount can simply concatenate rows; key ID
// with value 7 gives a tab, then "ID: 7" and a line break.
QString line(const QString& key, const QString& value) {
    return QLatin1Char('\t') + key + QStringLiteral(": ") + value + QLatin1Char('\n');
}
} // namespace

HelpLine CommandInfoAccount::helpLine() {
    return {QStringLiteral("info"), tr("get storage account details")};
}

// helpLine can be called before the base is constructed because it is static and touches no
// member.
CommandInfoAccount::CommandInfoAccount(QObject* parent)
    : CommandBase(helpLine(), parent, true)
    , m_idOption(QStringList{QStringLiteral("id")}, tr("Account ID"), QStringLiteral("id"))
    , m_nameOption({QStringLiteral("n"), QStringLiteral("name")}, tr("Account name"),
                   QStringLiteral("name")) {
    addOption(m_nameOption, true);
    addOption(m_idOption, true);
}

int CommandInfoAccount::process(const QStringList& args) {
    const int started = exec(args);
    if (started != ProcessStarted)
        return started;
    if (!checkExactlyOneOf(m_idOption, m_nameOption))
        return ProcessInvalidOptions;
    // Like the other account commands, an id matches with or without braces and in any case.
    m_byId = parser().isSet(m_idOption);
    // WithBraces gives every spelling of an id one canonical text. Input that is no UUID becomes
    // the null UUID here, which onInfoAccountResult refuses to match, so a mistyped id ends as
    // "not found".
    m_key = m_byId ? QUuid(parser().value(m_idOption).trimmed()).toString(QUuid::WithBraces)
                   : parser().value(m_nameOption).trimmed();
    // When sending failed, infoAccount has already emitted the error and no reply will follow,
    // hence ProcessDone instead of ProcessStarted.
    return infoAccount() ? ProcessStarted : ProcessDone;
}

bool CommandInfoAccount::infoAccount() {
    try {
        ServiceCall::send(
            ServiceCall::classic(Format::Storage::GetConnection::Name,
                                 ServiceCall::Unavailable{tr("Communication manager is 0x00"),
                                                          tr("Communication command don't registered")}),
            this, &CommandInfoAccount::onInfoAccountResult, Qt::AutoConnection);
        return true;
    } catch (const QString& failure) {
        // Failures arrive as thrown QString texts, and just that type is caught; other exceptions
        // pass through to the caller.
        KOR::KorDebug("ZUN").warning() << failure;
        emit error(failure);
        return false;
    }
}

QString CommandInfoAccount::formatAccount(const QJsonObject& account) {
    const int typeNumber = account.value(Reply::Type).toInt();
    const auto type = static_cast<KOR::Cloud::Type>(typeNumber);
    // The printed name goes through ControlText::visible, whereas onInfoAccountResult compares the
    // raw name with the key.
    QString text = line(QStringLiteral("DisplayName"),
                        KOR::ControlText::visible(account.value(Reply::DisplayName).toString())) +
                   line(QStringLiteral("ID"), account.value(Reply::ID).toString()) +
                   line(QStringLiteral("Prefix"), account.value(Reply::Prefix).toString()) +
                   line(QStringLiteral("Type"), KOR::Cloud::TypeName.value(type));
    // The path sits one level deeper, in the detail object. If that object is missing, toObject
    // yields an empty one and the row is printed with an empty path.
    if (type == KOR::Cloud::Type::FileSystem)
        text += line(QStringLiteral("Path"),
                     account.value(Reply::DetailParams).toObject().value(Reply::Details::Path).toString());
    return text;
}

void CommandInfoAccount::onInfoAccountResult() {
    const ICommand* command = ServiceCall::takeReply<ICommand>(sender());
    if (!command)
        return;
    // The state of the call itself is checked first, because the error text and data read below
    // mean something only in a completed reply that is a JSON object.
    if (command->isError() || !command->isComplite() || !command->reply().isObject()) {
        emit error(QStringLiteral("Local command reply format error"));
        return;
    }
    if (command->isReplyError()) {
        emit error(command->replyErrorString());
        return;
    }
    KOR::KorDebug("").output() << tr("Account info:") << "\n";
    // A missing level in this chain turns into an empty object or array, so an incomplete reply
    // runs no loop pass and ends in the "not found" error.
    const QJsonArray accounts =
        command->reply().object().value(Format::Header::Data).toObject().value(Reply::Key).toArray();
    for (const QJsonValue& value : accounts) {
        const QJsonObject account = value.toObject();
        if (account.isEmpty())
            continue;
        // Ids are compared as UUID values, so their spelling does not matter. The null check keeps
        // an unreadable key from matching an account whose own id is missing or unreadable, since
        // both would parse to null. Names must match exactly, including case.
        const bool matches =
            m_byId ? !QUuid(m_key).isNull() && QUuid(account.value(Reply::ID).toString()) == QUuid(m_key)
                   : account.value(Reply::DisplayName).toString() == m_key;
        if (matches) {
            KOR::KorDebug("").output() << formatAccount(account);
            emit finished(ShowSuccessYes);
            // The first match ends the run, so with duplicate names the later accounts are not
            // shown.
            return;
        }
    }
    emit error(tr("Account not found \n"));
}

} // namespace ZUN::CLI
