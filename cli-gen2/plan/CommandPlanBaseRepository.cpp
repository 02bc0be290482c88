/*
 * Queries the repository service for the bunches, restore points, generations and paths behind a
 * plan, and writes the chosen restore point into a restore plan. Each query clears its result
 * flag, sends a request and blocks in waitForAnswer(); its handler then fills members, sets the
 * flag and emits waitComplete(). The queries build on each other: the bunch list settles
 * m_bunchId, the restore point list needs that id and settles m_restorePointTime and
 * m_generationId, and the path query sends all three. Failures travel as thrown QStrings up to the
 * nearest handler or sender.
 */
#include "cli-gen2/plan/CommandPlanBase.h"

#include "common/ServiceCall.h"
#include "definitions/CliTables.h"
#include "platform/communication/v2/Repository.h"
#include "platform/core/KorDebug.h"

#include <QLocale>

namespace ZUN::CLI {

namespace V2 = ZUN::Common::Communication::V2;
namespace Repo = ZUN::Common::Communication::V2::Repository;

namespace {

// Serves both for reading the user's text and for comparing restore points to the minute, so
// adding seconds here would also make that match stricter.
const QString PointFormat = QStringLiteral("dd.MM.yyyy hh:mm");

// Shared by the bunch, restore point and generation requests; the path request brings its own pair
// of texts.
const ServiceCall::Unavailable ListFailure{QObject::tr("Communication manager is 0x00"),
                                           QObject::tr("Communication command don't registered")};

// The checks every repository answer gets: the service's error text, "Internal error" for any
// other failure (need retry included), and the record the request expects.
template <class Response> QSharedPointer<Response> usableResponse(const V2::Command* command) {
    // The service's own text has to be thrown first, because the status test below would replace
    // it with the general message.
    if (command->status() == V2::Command::StatusError)
        throw command->errorMessage();
    if (command->status() != V2::Command::StatusSuccess)
        throw QObject::tr("Internal error");
    // The cast gives null both for a missing response and for one of another type, so callers can
    // use the result without a null test.
    const auto response = command->response().dynamicCast<Response>();
    if (!response)
        throw QObject::tr("Internal error: invalid command response format");
    return response;
}

QSharedPointer<Repo::BunchRequest> bunchRequest(const QUuid& storageId, const QUuid& bunchId) {
    auto request = QSharedPointer<Repo::BunchRequest>::create();
    request->setConnectionId(storageId);
    request->setBunchId(bunchId);
    return request;
}

} // namespace

// The fixed format is tried first and the locale's short format second, so a text that fits both
// is read as day, month, year. An invalid result means that neither fitted, and the caller has to
// test for it.
QDateTime CommandPlanBase::parsePointInTime(const QString& text, const QLocale& locale) {
    QDateTime time = QDateTime::fromString(text, PointFormat);
    if (time.isValid())
        return time;
    const QString format = locale.dateTimeFormat(QLocale::ShortFormat);
    time = locale.toDateTime(text, format);
    // Relabels the value as local time without moving the clock reading.
    time.setTimeSpec(Qt::LocalTime);
    // A two-digit year reads as one of the 1900s; the locale's form means this century. A year the
    // locale writes with four digits is taken as it stands.
    const bool twoDigitYear = format.contains(QLatin1String("yy")) && !format.contains(QLatin1String("yyy"));
    // With a short format such as M/d/yy, a typed 24 is read as 1924 and becomes 2024; 99 becomes
    // 2099.
    if (time.isValid() && twoDigitYear && time.date().year() < 2000)
        time = time.addYears(100);
    return time;
}

// Joins prefix, id and UTC time with backslashes, the time looking like 2024-03-05T14:07:09.250Z.
// readRestorePointText() finds the id and the time by position, so the order and the separator
// must stay the same in both methods.
QString CommandPlanBase::restorePointText(const QUuid& bunchId, const QDateTime& time) {
    return ZUN_ARCHIVE + QLatin1Char('\\') + bunchId.toString(QUuid::WithBraces).toUpper() +
           QLatin1Char('\\') + time.toUTC().toString(Qt::ISODateWithMs);
}

// Returns false, with both outputs untouched, when there are fewer than three parts. Only the
// number of parts is tested: an unreadable id comes back as a null QUuid and an unreadable time as
// an invalid QDateTime.
bool CommandPlanBase::readRestorePointText(const QString& text, QUuid* bunchId, QDateTime* time) {
    const QStringList parts = text.split(QLatin1Char('\\'));
    if (parts.size() <= 2)
        return false;
    *bunchId = QUuid(parts.at(1));
    QDateTime read = QDateTime::fromString(parts.at(2), Qt::ISODateWithMs);
    // The text holds UTC, so the reading is marked as such and not converted.
    read.setTimeSpec(Qt::UTC);
    *time = read;
    return true;
}

// The id is that of the connection, not of a bunch. Success means that the list arrived and could
// be read, not that a bunch matched.
bool CommandPlanBase::loadBunchFromConnection(const QUuid& id) {
    auto request = QSharedPointer<Repo::GetBunchList::Request>::create();
    request->setConnectionId(id);
    // Cleared before sending, so a wait that ends without a handled answer counts as a failure.
    m_bunchListResult = false;
    try {
        ServiceCall::send(ServiceCall::command(Repo::GetBunchList::CommandId, request, ListFailure), this,
                          &CommandPlanBase::onLoadBunchFromConnection);
    } catch (const QString& failure) {
        emit error(failure);
        return queryFailed();
    }
    waitForAnswer();
    // queryFailed() returns false, so it is reached only on failure and then also marks the run
    // for refuse().
    return m_bunchListResult || queryFailed();
}

void CommandPlanBase::onLoadBunchFromConnection() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    // Assumed good here and taken back in the catch block, so each throw below ends as a failed
    // query.
    m_bunchListResult = true;
    try {
        const auto response = usableResponse<Repo::GetBunchList::Response>(command);
        QString key;
        // The bunch option goes before the id already held, which is looked up only when editing.
        // With neither, the key stays empty and m_bunchId is left alone.
        if (isSet(m_bunchOption))
            key = value(m_bunchOption).trimmed();
        else if (m_actionType == EditAction && !m_bunchId.isNull())
            key = m_bunchId.toString();
        if (!key.isEmpty()) {
            // A key that is no GUID gives a null id here. The null test in the loop keeps such a
            // key from matching a bunch whose own id is null; it can then match by display name
            // only, and that comparison is exact.
            const QUuid asId(key);
            for (const ZUN::Info::Repository::Bunch& bunch : response->bunchList()) {
                if ((!asId.isNull() && bunch.id() == asId) || bunch.displayName() == key) {
                    // The first match wins. When nothing matches, m_bunchId keeps its earlier
                    // value and no error is raised.
                    m_bunchId = bunch.id();
                    break;
                }
            }
        }
    } catch (const QString& failure) {
        m_bunchListResult = false;
        emit error(failure);
    }
    emit waitComplete();
}

// Needs m_storageId and m_bunchId to be set. On success m_restorePointTime and m_generationId
// describe one point of that bunch.
bool CommandPlanBase::loadBunchRestorePoints() {
    m_restorePointResult = false;
    try {
        ServiceCall::send(ServiceCall::command(Repo::GetBunchRestorePointList::CommandId,
                                               bunchRequest(m_storageId, m_bunchId), ListFailure),
                          this, &CommandPlanBase::onLoadBunchRestorePoints);
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return queryFailed();
    }
    waitForAnswer();
    return m_restorePointResult || queryFailed();
}

// Picks the restore point in up to two steps: an edited plan first finds its stored time again,
// then the latest-version or point-in-time choice may replace it. If neither step finds a point,
// the query fails.
void CommandPlanBase::onLoadBunchRestorePoints() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    m_restorePointResult = true;
    try {
        const auto response = usableResponse<Repo::GetBunchRestorePointList::Response>(command);
        QDateTime requested;
        if (isSet(m_restorePointOption)) {
            requested = parsePointInTime(value(m_restorePointOption));
            if (!requested.isValid())
                throw tr("Wrong point in time specified. (Date format: 'dd.MM.yyyy hh:mm' or 'dd/MM/yy hh:mm "
                         "XM')\n");
        }
        const QList<ZUN::Info::Repository::RestorePoint> points = response->restorePointList();
        const bool edit = m_actionType == EditAction;
        bool found = false;
        // The stored time is compared exactly, and only the generation id is taken from the match
        // since the time is already right.
        if (edit && m_restorePointTime.isValid()) {
            for (const auto& point : points) {
                if (point.type() != 2 && point.startDate() == m_restorePointTime) {
                    m_generationId = point.generationId();
                    found = true;
                    break;
                }
            }
        }
        const auto choose = [this, &found](const ZUN::Info::Repository::RestorePoint& point) {
            // Keeps the point's full start time, not the minute the user typed, because
            // getRestorePointPaths() sends this value to the service.
            m_restorePointTime = point.startDate().toUTC();
            m_generationId = point.generationId();
            found = true;
        };
        if (isSet(m_latestVersionOption) || (edit && m_latestVersion)) {
            // Takes the last entry of the list as the latest, whatever its type. An empty list
            // leaves found false and ends in the error below.
            if (!points.isEmpty())
                choose(points.constLast());
        } else {
            // To the minute in local time, as the user reads the list.
            const QString wanted =
                requested.isValid() ? requested.toLocalTime().toString(PointFormat) : QString();
            // A request for 05.03.2024 14:07 matches a point started at 14:07:09 local time, and
            // the first such point in the list is taken. With no requested time the wanted text is
            // empty, which equals no valid start time, so an edited plan keeps the point found
            // above.
            for (const auto& point : points) {
                if (point.type() != 2 && point.startDate().toLocalTime().toString(PointFormat) == wanted) {
                    choose(point);
                    break;
                }
            }
        }
        if (!found)
            throw tr("Restore point does not exist. Please verify restore point time.\n");
        // Looks at the whole list, so a deep sync value of 1 or 2 on another point of the bunch
        // also stops the plan.
        for (const auto& point : points) {
            if (point.deepSync() == 1 || point.deepSync() == 2)
                throw tr("Restore plan can't be created. Need deep sync or deep sync in progress.\n");
        }
    } catch (const QString& failure) {
        m_restorePointResult = false;
        emit error(failure);
    }
    emit waitComplete();
}

// Finds out whether the bunch holds encrypted data. The answer goes to m_encrypted, which is only
// ever raised here and never reset.
bool CommandPlanBase::loadGenerationsFromBunch() {
    m_generationResult = false;
    try {
        ServiceCall::send(ServiceCall::command(Repo::GetGenerationList::CommandId,
                                               bunchRequest(m_storageId, m_bunchId), ListFailure),
                          this, &CommandPlanBase::onLoadGenerationsFromBunch);
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        return queryFailed();
    }
    waitForAnswer();
    return m_generationResult || queryFailed();
}

// A resend comes from inside the wait that is still running; when it cannot be sent that wait
// ends with the step failed.
void CommandPlanBase::resendLoadGenerationsFromBunch() {
    try {
        ServiceCall::send(ServiceCall::command(Repo::GetGenerationList::CommandId,
                                               bunchRequest(m_storageId, m_bunchId), ListFailure),
                          this, &CommandPlanBase::onLoadGenerationsFromBunch);
    } catch (const QString& failure) {
        KOR::KorDebug("").output() << failure;
        m_generationResult = false;
        emit waitComplete();
    }
}

void CommandPlanBase::onLoadGenerationsFromBunch() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    m_generationResult = true;
    // Must come before usableResponse(), which would turn a retry into an internal error.
    // Returning without waitComplete() keeps loadGenerationsFromBunch() waiting for the answer to
    // the resend.
    if (command->status() == V2::Command::StatusNeedRetry) {
        KOR::KorDebug("ZUN").warning() << ServiceCall::RetryNoticeText;
        ServiceCall::retryLater(this, &CommandPlanBase::resendLoadGenerationsFromBunch);
        return;
    }
    try {
        const auto response = usableResponse<Repo::GetGenerationList::Response>(command);
        for (const ZUN::Info::Repository::Generation& generation : response->generationList()) {
            // One encrypted generation is enough to mark the whole bunch.
            if (generation.isEncrypted()) {
                m_encrypted = true;
                break;
            }
        }
    } catch (const QString& failure) {
        m_generationResult = false;
        emit error(failure);
    }
    emit waitComplete();
}

// Asks which of the paths exist at the chosen restore point. loadBunchRestorePoints() has to
// succeed first, as it supplies the time and the generation id sent here.
bool CommandPlanBase::getRestorePointPaths(const QStringList& paths) {
    auto request = QSharedPointer<Repo::GetRestorePointPaths::Request>::create();
    request->setConnectionId(m_storageId);
    request->setBunchId(m_bunchId);
    request->setGenerationId(m_generationId);
    request->setRestorePoint(m_restorePointTime.toUTC());
    request->setPaths(paths);
    m_pathResult = false;
    try {
        ServiceCall::send(ServiceCall::command(Repo::GetRestorePointPaths::CommandId, request,
                                               ServiceCall::Unavailable{tr("Communication manager is 0x00."),
                                                                        tr("Command is 0x00.")}),
                          this, &CommandPlanBase::onGetRestorePointPathsResult);
    } catch (const QString& failure) {
        emit error(failure);
        return queryFailed();
    }
    waitForAnswer();
    return m_pathResult || queryFailed();
}

void CommandPlanBase::onGetRestorePointPathsResult() {
    V2::Command* command = ServiceCall::takeReply(sender());
    if (!command)
        return;
    m_pathResult = true;
    try {
        const auto response = usableResponse<Repo::GetRestorePointPaths::Response>(command);
        // Paths missing at that point are logged and dropped; the query fails only when none is
        // left.
        for (const ZUN::Info::Repository::RestorePointPath& path : response->notExistObjects())
            KOR::KorDebug("").output() << path.path() << tr(" - nothing to restore.") << "\n";
        if (response->objects().isEmpty())
            throw tr("Nothing to restore.\n");
        // Cleared only after the answer has proved usable, so a failed query leaves the earlier
        // items in place.
        m_restoreItems.clear();
        for (const ZUN::Info::Repository::RestorePointPath& path : response->objects())
            m_restoreItems.append(path.path());
    } catch (const QString& failure) {
        m_pathResult = false;
        emit error(failure);
    }
    emit waitComplete();
}

bool CommandPlanBase::initRestorePoint(ZUN::Info::Plan::RestoreFile& plan) {
    if (isSet(m_restorePointOption)) {
        plan.setPointInTime(m_restorePointTime);
        plan.setRestoreType(ZUN::Info::Plan::Restore::PointInTime);
    }
    // Comes after the point-in-time branch, so with both options given the type ends as
    // LatestVersion.
    if (isSet(m_latestVersionOption))
        plan.setRestoreType(ZUN::Info::Plan::Restore::LatestVersion);
    // Only archive plans carry the combined text, and they need m_bunchId and m_restorePointTime
    // to be settled by then.
    if (plan.isArchive())
        plan.setRestorePoint(restorePointText(m_bunchId, m_restorePointTime));
    return true;
}

// Without the source option the plan keeps its items. Other plans take the paths as typed, while
// an archive plan takes the list the service confirmed, which may be shorter.
bool CommandPlanBase::setRestoreItems(ZUN::Info::Plan::RestoreFile& plan) {
    if (!isSet(m_sourceOption))
        return true;
    const QStringList paths = values(m_sourceOption);
    if (!plan.isArchive()) {
        plan.setRestoreItems(paths);
        return true;
    }
    if (!getRestorePointPaths(paths))
        return false;
    plan.setRestoreItems(m_restoreItems);
    return true;
}

} // namespace ZUN::CLI
