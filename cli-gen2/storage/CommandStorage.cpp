#include "cli-gen2/storage/CommandStorage.h"

#include "common/ServiceCall.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Sync.h"
#include "platform/communication/v2/Connection.h"
#include "platform/communication/v2/RepositoryData.h"
#include "platform/core/KorDebug.h"

#include <QLocale>

namespace ZUN::CLI {

namespace {
namespace V2 = ZUN::Common::Communication::V2;
namespace Repo = ZUN::Common::Communication::V2::Repository;
namespace Account = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
using ZUN::Info::Repository::RestorePoint;
} // namespace

CommandStorage::CommandStorage(const HelpLine& line, bool generationMandatory, QObject* parent)
    : CommandBase(line, parent, true)
    , m_accountOption({QStringLiteral("a"), QStringLiteral("account")}, tr("Storage account name"),
                      QStringLiteral("name"))
    , m_accountIdOption({QStringLiteral("i"), QStringLiteral("account-id")}, tr("Storage account ID"),
                        QStringLiteral("id"))
    , m_bunchOption({QStringLiteral("b"), QStringLiteral("bunch")}, tr("Bunch name"), QStringLiteral("bunch"))
    , m_bunchIdOption(QStringList{QStringLiteral("bunch-id")}, tr("Bunch ID"), QStringLiteral("bunch-id"))
    , m_generationOption({QStringLiteral("g"), QStringLiteral("generation")}, tr("Generation ID"),
                         QStringLiteral("generation"))
    , m_restoreOption({QStringLiteral("r"), QStringLiteral("restore")}, tr("Restore point (dd.mm.yy hh:mm)"),
                      QStringLiteral("restore"))
    , m_pathOption(QStringList{QStringLiteral("path")},
                   tr("Specifies the path whose contents you would like to list."), QStringLiteral("path"))
    , m_limitOption(QStringList{QStringLiteral("limit")},
                    tr("Specifies the maximum number of items to display from the top of the list."),
                    QStringLiteral("limit"))
    , m_offsetOption(QStringList{QStringLiteral("offset")},
                     tr("Specifies the offset (number of the items) from the top of the list to display the "
                        "number of items specified by the  - limit parameter."),
                     QStringLiteral("offset"))
    , m_allOption(QStringList{QStringLiteral("all")}, tr("Show all restore points"))
    , m_hintOption({QStringLiteral("h"), QStringLiteral("hint")}, tr("Displays hint for selected generation"))
    , m_limitValue(PageSize)
    , m_offsetValue(0)
    , m_generationMandatory(generationMandatory) {
    addOption(m_accountIdOption, true);
    addOption(m_accountOption, true);
    addOption(m_bunchIdOption, true);
    addOption(m_bunchOption, true);
    addOption(m_generationOption, true);
    addOption(m_restoreOption, true);
    addOption(m_pathOption, true);
    addOption(m_limitOption, true);
    addOption(m_offsetOption, true);
    addOption(m_allOption, true);
    addOption(m_hintOption, false);
}

int CommandStorage::process(const QStringList& args) {
    const int parsed = exec(args);
    if (parsed != ProcessStarted)
        return parsed;
    if (!checkIncompatibleParams(m_accountOption, m_accountIdOption) ||
        !checkMandatoryParams(m_accountOption, m_accountIdOption))
        return ProcessInvalidOptions;
    if (!checkIncompatibleParams(m_bunchOption, m_bunchIdOption))
        return ProcessInvalidOptions;
    setOptionalOption(m_accountOption, m_accountValue);
    setOptionalOption(m_accountIdOption, m_accountIdValue);
    setOptionalOption(m_bunchOption, m_bunchValue);
    setOptionalOption(m_bunchIdOption, m_bunchIdValue);
    setOptionalOption(m_restoreOption, m_restoreValue);
    setOptionalOption(m_pathOption, m_pathValue);
    setOptionalOption(m_limitOption, m_limitValue);
    setOptionalOption(m_offsetOption, m_offsetValue);
    m_limitValue = m_limitValue.toString().toInt();
    m_offsetValue = m_offsetValue.toString().toInt();
    // A limit that allows nothing is a refused value, not an empty listing.
    if (m_limitValue.toInt() < 1) {
        KOR::KorDebug("").output() << tr("Limit value should be greater zero.\n");
        return ProcessInvalidOptions;
    }
    if (m_generationMandatory) {
        if (!setMandatoryOption(m_generationOption, m_generationValue))
            return ProcessUnknownCommand;
    } else {
        setOptionalOption(m_generationOption, m_generationValue);
    }
    // A failed account step has reported its error, which reaches the application after this.
    storageList();
    return ProcessStarted;
}

QString CommandStorage::dateText(const QDateTime& time) {
    return QLocale::system().toString(time.toLocalTime(), QLocale::ShortFormat);
}

QString CommandStorage::decodedHint(const QString& hint) {
    return QString::fromUtf8(QByteArray::fromBase64(hint.toUtf8()));
}

CommandStorage::Command* CommandStorage::makeCommand(const QUuid& commandId,
                                                     const QSharedPointer<Command::Request>& request,
                                                     const QString& noManager, const QString& notRegistered) {
    ServiceCall::Refusal refusal = ServiceCall::Refusal::None;
    Command* command = ServiceCall::command(commandId, request, &refusal);
    if (!command) {
        emit error(ServiceCall::Unavailable{noManager, notRegistered}.textFor(refusal));
        return nullptr;
    }
    command->setParent(this);
    return command;
}

bool CommandStorage::storageList() {
    const QString key = m_accountValue.isValid()
                            ? m_accountValue.toString()
                            : QUuid(m_accountIdValue.toString()).toString(QUuid::WithBraces).toLower();
    const QJsonObject account = ZUN::Common::Communication::Commands::Sync::getConnectionByNameOrId(key);
    if (account.isEmpty()) {
        emit error(tr("Error: specified account doesn't exist"));
        return false;
    }
    m_connectionId = QUuid(account.value(Account::ID).toString());
    m_connectionName = account.value(Account::DisplayName).toString();
    return send(V2::GetConnection::CommandId, QSharedPointer<V2::GetConnection::Request>::create(),
                &CommandStorage::onStorageListResult, tr("Communication manager is 0x00"),
                tr("Communication command don't registered"));
}

bool CommandStorage::loadBunchFromConnection() {
    auto request = QSharedPointer<Repo::GetBunchList::Request>::create();
    request->setConnectionId(m_connectionId);
    return send(Repo::GetBunchList::CommandId, request, &CommandStorage::onLoadBunchFromConnection,
                tr("Communication manager is 0x00"), tr("Communication command don't registered"));
}

bool CommandStorage::loadGenerationsFromBunch() {
    auto request = QSharedPointer<Repo::GetGenerationList::Request>::create();
    request->setConnectionId(m_connectionId);
    request->setBunchId(m_bunchId);
    return send(Repo::GetGenerationList::CommandId, request, &CommandStorage::onLoadGenerationsFromBunch,
                tr("Communication manager is 0x00"), tr("Communication command don't registered"));
}

bool CommandStorage::loadRestorePointsFromGeneration() {
    auto request = QSharedPointer<Repo::GetRestorePointList::Request>::create();
    request->setConnectionId(m_connectionId);
    request->setBunchId(m_bunchId);
    request->setGenerationId(m_generationId);
    return send(Repo::GetRestorePointList::CommandId, request,
                &CommandStorage::onLoadRestorePointsFromGeneration, tr("Communication manager is 0x00"),
                tr("Communication command don't registered"));
}

bool CommandStorage::loadContent(int limit, int offset) {
    auto request = QSharedPointer<Repo::GetContent::Request>::create();
    QString path = m_pathValue.toString();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.isEmpty())
        request->setPath(path);
    request->setConnectionId(m_connectionId);
    request->setBunchId(m_bunchId);
    request->setGenerationId(m_generationId);
    request->setRestorPoint(m_restorePoint.toUTC());
    request->setLimit(limit);
    request->setOffset(offset);
    return send(Repo::GetContent::CommandId, request, &CommandStorage::onLoadContent,
                QStringLiteral("Communication manager is 0x00."), QStringLiteral("Command is 0x00."));
}

const CommandStorage::Command* CommandStorage::replyCommand(Step retry) {
    const Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return nullptr;
    try {
        if (command->status() == Command::StatusNeedRetry && !retry)
            throw QStringLiteral("Internal error");
        if (ServiceCall::checkStatus(command, ServiceCall::RetryNotice::Log,
                                     QStringLiteral("Internal error")))
            return command;
        ServiceCall::retryLater(this, [this, retry] { (this->*retry)(); });
    } catch (const QString& failure) {
        emit error(failure);
    }
    return nullptr;
}

bool CommandStorage::hasConnection(const QList<ZUN::Info::Storage::Connection>& connections) const {
    for (const ZUN::Info::Storage::Connection& connection : connections) {
        if (connection.id() == m_connectionId)
            return true;
    }
    return false;
}

bool CommandStorage::confirmConnection() {
    const auto response = walkReply<V2::GetConnection::Response>(&CommandStorage::storageList);
    if (!response)
        return false;
    if (!hasConnection(response->connections())) {
        emit error(tr("Error: specified account doesn't exist"));
        return false;
    }
    return true;
}

bool CommandStorage::confirmBunch() {
    const auto response = walkReply<Repo::GetBunchList::Response>(&CommandStorage::loadBunchFromConnection);
    if (!response)
        return false;
    if (!chooseBunch(response->bunchList())) {
        emit error(tr("Bunch with specified id(or name) not found.\n"));
        return false;
    }
    return true;
}

bool CommandStorage::chooseBunch(const QList<ZUN::Info::Repository::Bunch>& bunches) {
    const QUuid wantedId(m_bunchIdValue.toString());
    for (const ZUN::Info::Repository::Bunch& bunch : bunches) {
        if ((m_bunchIdValue.isValid() && bunch.id() == wantedId) ||
            (m_bunchValue.isValid() && bunch.displayName() == m_bunchValue.toString())) {
            m_bunchId = bunch.id();
            m_bunchName = bunch.displayName();
            return true;
        }
    }
    return false;
}

void CommandStorage::onLoadRestorePointsFromGeneration() {
    const auto response =
        walkReply<Repo::GetRestorePointList::Response>(&CommandStorage::loadRestorePointsFromGeneration);
    if (!response)
        return;
    const QList<RestorePoint> points = response->restorePointList();
    if (m_restoreValue.isValid()) {
        for (const RestorePoint& point : points) {
            if (dateText(point.startDate()) != m_restoreValue.toString())
                continue;
            m_restorePoint = point.startDate().toUTC();
            restoreInfo(point);
            nextPage(m_offsetValue.toInt());
            return;
        }
    }
    const bool all = parser().isSet(m_allOption);
    for (const RestorePoint& point : points) {
        if (point.type() != 2 || all)
            restoreInfo(point);
    }
    emit finished(ShowSuccessYes);
}

bool CommandStorage::nextPage(int offset) {
    const int allowed = m_limitValue.toInt();
    if (allowed <= 0)
        return false;
    m_limitValue = allowed - PageSize;
    return loadContent(qMin(allowed, PageSize), offset);
}

void CommandStorage::onLoadContent() {
    const auto response = walkReply<Repo::GetContent::Response>(nullptr);
    if (!response)
        return;
    const QList<ZUN::Info::Repository::ContentObject> objects = response->objects();
    QString lines;
    for (const ZUN::Info::Repository::ContentObject& object : objects)
        lines += QStringLiteral("\t\t\t\t") + object.path() + QStringLiteral(" - ") + object.typeName() +
                 QLatin1Char('\n');
    KOR::KorDebug("").output() << lines;
    if (objects.isEmpty() || m_limitValue.toInt() <= 0) {
        emit finished(ShowSuccessYes);
        return;
    }
    nextPage(response->offset() + objects.size());
}

void CommandStorage::restoreInfo(const RestorePoint& point) const {
    QString line = QStringLiteral("\t\t\tRestore point: ");
    if (point.backupType() == 0)
        line += QStringLiteral("(Full) ");
    else if (point.backupType() == 2)
        line += QStringLiteral("(Incremental) ");
    line += dateText(point.startDate());
    if (point.status() == 2)
        line += QStringLiteral(" - Fail");
    else if (point.status() == 1)
        line += QStringLiteral(" - Warning");
    if (point.deepSync() == 1)
        line += QStringLiteral(" - Need deep sync");
    if (point.isEncrypted())
        line += QStringLiteral(" - Encrypted");
    KOR::KorDebug("").output() << line + QLatin1Char('\n');
}

} // namespace ZUN::CLI
