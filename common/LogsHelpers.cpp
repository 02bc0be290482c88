/*
 * Builds the text rows of a diagnostic summary from system data, stored settings, plan files, the
 * database and the service behind Sync. The functions that take a StructLog append to it in a
 * fixed order and keep no state between calls. GetPlans() starts from the plan files and has
 * get_plan_last_result() add the newest session of each, while setLastPlanExecutionResults()
 * starts from the session history and looks up plans and accounts at the service. Rows are
 * appended as soon as they are known, so those added before a failure stay in the summary.
 */
#include "common/LogsHelpers.h"

#include "common/Feedback.h"
#include "definitions/ClassicCommands.h"
#include "definitions/PlanTypes.h"
#include "platform/communication/Sync.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"
#include "platform/core/Utility.h"
#include "platform/defines/LogLevel.h"
#include "platform/defines/SharedDefines.h"
#include "platform/plan/BackupFile.h"
#include "platform/plan/Factory.h"
#include "platform/plan/PlanResult.h"
#include "platform/product/ErrorCodes.h"
#include "platform/product/SystemVersion.h"
#include "platform/product/UserProfiles.h"
#include "platform/settings/DefaultSettings.h"
#include "platform/sql/Database.h"
#include "platform/sql/PlanName.h"
#include "platform/sql/SessionHistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QLocale>
#include <QSqlError>
#include <QSqlRecord>
#include <QSysInfo>

#include <memory>

namespace ZUN::CLI::LogsHelpers {

namespace {

namespace PlanInfo = ZUN::Common::Communication::Commands::Format::Plan::DataType::Info;
namespace Connection = ZUN::Common::Communication::Commands::Format::Storage::GetConnection::Reply;
using SHARED::functions::help::transform::from_byte_to_norm;
using ZUN::Common::Communication::Commands::Sync;

// The cast is exact up to 2^53 bytes; larger counts are rounded to a nearby double.
QString size(quint64 bytes) {
    return from_byte_to_norm(static_cast<double>(bytes));
}

QString countAndSize(quint64 count, quint64 bytes) {
    return QStringLiteral("%1 (%2)").arg(count).arg(size(bytes));
}

KOR::LogLine logError() {
    return KOR::KorDebug(QStringLiteral("ZUN")).error();
}

// A stored size setting: an unsigned decimal number of bytes, 0 when it is no number.
QString storedSize(const QString& stored) {
    bool ok = false;
    // toULongLong() takes the whole text or nothing: "1048576" passes, while "", "-1" and "1 MB"
    // leave ok false.
    const quint64 bytes = stored.toULongLong(&ok);
    return size(ok ? bytes : 0);
}

// A kind outside 0 to 3 gives an empty text, so the summary names no package type that was not
// recognised.
QString packageType(int kind) {
    switch (kind) {
    case 0:
        return QStringLiteral("MAC");
    case 1:
        return QStringLiteral("Ubuntu");
    case 2:
        return QStringLiteral("RedHat 6");
    case 3:
        return QStringLiteral("RedHat 7");
    default:
        return QString();
    }
}

// For result codes read from a query as plain numbers; the session objects used further down
// already carry a result with a displayName().
QString resultName(int code) {
    return ZUN::Info::Plan::PlanResult(code).displayName();
}

// The error lines of one session: a list the service wrote as XML or JSON, or its plain text.
void appendErrorLines(StructLog& summary, const QString& errorMessage) {
    ZUN::ErrorCodes::ErrorInfoList errors{QList<ZUN::ErrorCodes::ErrorInfoPtr>()};
    bool parsed = false;
    // The format is chosen by the first characters alone. A text with neither start, an empty one
    // included, and a list that fails to parse both leave parsed false and are shown word for word
    // in one row.
    if (errorMessage.startsWith(QLatin1String("<?xml")))
        parsed = errors.fromXml(errorMessage.toUtf8());
    else if (errorMessage.startsWith(QLatin1Char('[')))
        parsed = errors.fromJson(errorMessage.toUtf8());
    if (!parsed) {
        summary.appendValue(QStringLiteral("\t\tError message"), errorMessage, 0);
        return;
    }
    // A parsed list gets a heading row without a value, then one row per error, numbered from 1. A
    // parsed list with no errors leaves just the heading.
    summary.appendValue(QStringLiteral("\t\tError messages"), QString(), 0);
    int number = 0;
    for (const auto& error : errors.errorInfoList())
        summary.appendValue(QCoreApplication::translate("LogsHelpers", "\t\t\tError message") +
                                QString::number(++number),
                            error->toString(3), 0);
}

QHash<QUuid, QJsonObject> byId(const QPair<bool, QJsonArray>& list, const QString& key) {
    QHash<QUuid, QJsonObject> objects;
    // The first member of the pair tells whether the list was obtained. If not, the hash stays
    // empty and lookups with value() give an empty object.
    if (!list.first)
        return objects;
    for (const QJsonValue& value : list.second) {
        const QJsonObject object = value.toObject();
        // A QUuid as key makes ids match with or without braces and in upper or lower case. For a
        // repeated id the last object wins, and ids that do not parse share the null QUuid.
        objects.insert(QUuid(object.value(key).toString()), object);
    }
    return objects;
}

// Up to ten of the newest sessions whose plan the database knows, oldest first.
QList<QSharedPointer<SQL::SessionHistory>>
latestSessions(const QMap<QUuid, QSharedPointer<SQL::PlanName>>& plans, SQL::DatabaseConnection& connection,
               bool* none) {
    constexpr int Wanted = 10;
    constexpr quint64 PageSize = 100;
    QList<QSharedPointer<SQL::SessionHistory>> sessions;
    quint64 offset = 0;
    *none = false;
    // Sessions of plans missing from the database are passed over, so one page may not yield ten.
    // Paging goes on until ten are found or the history ends.
    while (sessions.size() < Wanted) {
        const auto page = SQL::SessionHistory::selectLast(PageSize, offset, connection);
        offset += static_cast<quint64>(page.size());
        if (page.isEmpty()) {
            *none = sessions.isEmpty();
            break;
        }
        // Walking the page backwards and prepending keeps its order: rows a, b, c are taken as c,
        // b, a and stand as a, b, c. Rows of older pages then go in front. This relies on the last
        // row of a page being its newest.
        for (int row = page.size() - 1; row >= 0 && sessions.size() < Wanted; --row) {
            if (plans.contains(page.at(row)->palnId()))
                sessions.prepend(page.at(row));
        }
        // A short page is the last one, so 37 rows of 100 save a further query. A history of
        // exactly 200 rows ends at the empty page instead.
        if (static_cast<quint64>(page.size()) < PageSize)
            break;
    }
    return sessions;
}

QString planSection(const QList<PlanRecord*>& records, int nameWidth) {
    QString text = QStringLiteral("\r\n");
    // The dot follows the name directly and the padding comes after it: with nameWidth 5, "abc" is
    // written as "abc." and two spaces. qMax() keeps the padding length from going below zero.
    for (const PlanRecord* record : records)
        text += QStringLiteral("\t") + record->name + QStringLiteral(".") +
                QString(qMax(nameWidth - record->name.size(), 0), QLatin1Char(' ')) + QStringLiteral("\r\n") +
                record->log.Serialize();
    return text;
}

} // namespace

QString startDateText(const QString& stored) {
    // The furthest insert is at position 12, and QString::insert() beyond the end would fill the
    // gap with spaces.
    if (stored.size() < 12)
        return stored;
    QString text = stored;
    // The separators go in from back to front, so each position still counts in the stored text:
    // "yyyyMMddhhmmss" first becomes "yyyyMMddhhmm:ss", then "yyyyMMddhh:mm:ss". From front to
    // back, each insert would shift the positions after it.
    text.insert(12, QLatin1Char(':'));
    text.insert(10, QLatin1Char(':'));
    text.insert(8, QLatin1Char(' '));
    text.insert(6, QLatin1Char('/'));
    text.insert(4, QLatin1Char('/'));
    return text;
}

QString durationText(quint64 seconds) {
    // For 93784 seconds, days is 1 and rest is 7384, which gives 2 hours, 3 minutes and 4 seconds,
    // so the text is "1 02:03:04".
    const quint64 days = seconds / 86400;
    const quint64 rest = seconds % 86400;
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(rest / 3600, 2, 10, QLatin1Char('0'))
                              .arg(rest % 3600 / 60, 2, 10, QLatin1Char('0'))
                              .arg(rest % 60, 2, 10, QLatin1Char('0'));
    return days == 0 ? clock : QStringLiteral("%1 %2").arg(days).arg(clock);
}

void SetSystemData(StructLog* summary) {
    summary->appendValue(QStringLiteral("System type"), QSysInfo::productType(), 1);
    summary->appendValue(QStringLiteral("System version"), KOR::Utility::SystemInfo::prettyProductName(), 1);
    summary->appendValue(QStringLiteral("Package type"), packageType(ZUN::systemVersion()), 1);
    summary->appendValue(QStringLiteral("HostName"), QSysInfo::machineHostName(), 1);
    summary->appendValue(QStringLiteral("Current user"), ZUN::INFO::UserProfiles::currentName(), 1);
}

void GetDefaultSettings(StructLog* summary) {
    summary->appendValue(QStringLiteral("Notification email"), ZUN::DefaultSettings::getNotifEmail(), 1);
    summary->appendValue(QStringLiteral("Thread count"), ZUN::DefaultSettings::getThreadCount(), 1);
    // The memory and chunk settings are stored as text, so they pass through storedSize() to be
    // shown as sizes.
    summary->appendValue(QStringLiteral("Multithreading max memory usage"),
                         storedSize(ZUN::DefaultSettings::getMemoryMaxUsage()), 1);
    summary->appendValue(QStringLiteral("Chunk size"), storedSize(ZUN::DefaultSettings::getChunkSize()), 1);
    // The newline is part of the last value and sets this group apart from whatever is appended
    // next.
    summary->appendValue(QStringLiteral("Logging level"),
                         ZUN::Defines::Log::Level::getFromDefault().toString() + QStringLiteral("\n"), 1);
}

void getDatabaseSettings(StructLog* summary) {
    const QString path = SQL::Database::connectionString();
    summary->appendValue(QStringLiteral("Database info"), QString(), 0);
    summary->appendValue(QStringLiteral("\tDatabase path"), path, 0);
    const QFileInfo file(path);
    // Path and size come before the connection is tried, so they are reported even when the
    // database cannot be opened. A missing file counts as size 0.
    summary->appendValue(QStringLiteral("\tDatabase size"), size(file.isFile() ? quint64(file.size()) : 0),
                         0);

    SQL::DatabaseConnection connection(SQL::DatabasePool::defaultPool());
    if (!connection.isOpen()) {
        logError() << "Problem with database connection";
        return;
    }
    QSqlQuery query = connection.query();
    if (!query.prepare(QStringLiteral("select * from metadata")) || !query.exec()) {
        logError() << query.lastError().text();
        return;
    }
    // Adds one group of rows per metadata record. Columns are read by name, so their order in the
    // table does not matter, and a column that is absent gives an empty text.
    while (query.next()) {
        const QSqlRecord row = query.record();
        summary->appendValue(QStringLiteral("\tRepository version"),
                             row.value(QStringLiteral("repository_version")).toString(), 0);
        summary->appendValue(QStringLiteral("\tProduct version"),
                             row.value(QStringLiteral("product_version")).toString(), 0);
        QDateTime created = QDateTime::fromString(row.value(QStringLiteral("date_created_utc")).toString(),
                                                  QStringLiteral("yyyyMMddhhmmss"));
        // fromString() reads the digits as local time. setTimeSpec() relabels them as UTC without
        // moving the clock, whereas toUTC() would shift the hour by the local offset. A date that
        // does not parse is shown as an empty text.
        created.setTimeSpec(Qt::UTC);
        summary->appendValue(QStringLiteral("\tRepository create date"),
                             created.toString(Qt::TextDate) + QStringLiteral("\n"), 0);
    }
}

QString getPlanType(int type, int subtype) {
    if (type != 0 && type != 1)
        return QStringLiteral("Unknown");
    const QString typeWord = type == 0 ? QStringLiteral("File") : QStringLiteral("Image Based");
    const QString kindWord = subtype == 1   ? QStringLiteral("Backup")
                             : subtype == 2 ? QStringLiteral("Restore")
                                            : QString();
    // Type 0 with subtype 1 gives "File Backup", and type 1 with subtype 2 "Image Based Restore".
    // Another subtype leaves the second word empty, so the text ends in a space.
    return QStringLiteral("%1 %2").arg(typeWord, kindWord);
}

QString getPlanType(const ZUN::Info::Plan::Base* plan) {
    return plan ? getPlanType(plan->type(), plan->subtype()) : QString();
}

// Works in two passes: the first collects a record per readable plan, the second writes the
// sections. The padding needs the longest name of all plans, so nothing can be written while files
// are still being read. A file that cannot be opened or parsed is reported and the loop goes on
// with the next.
void GetPlans(StructLog* summary) {
    QList<PlanRecord*> backups;
    QList<PlanRecord*> restores;
    int nameWidth = 0;
    const QDir folder(SHARED::defines::Path::ETC::PLANS::plans_root());
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().endsWith(QLatin1String(".zun")))
            continue;
        const QString path = entry.filePath();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            KOR::KorDebug().output() << "On open plan file:" << path << "\n";
            logError() << file.errorString();
            continue;
        }
        QDomDocument document;
        QString parseError;
        if (!document.setContent(&file, &parseError)) {
            KOR::KorDebug().output() << "On parce plan xml:" << path << "\n";
            logError() << parseError;
            continue;
        }
        // The plan lives for one pass of the loop only, so whatever the summary needs from it is
        // put into the record before the pass ends. A document the factory makes no plan from is
        // skipped without a message.
        const std::unique_ptr<ZUN::Info::Plan::Base> plan(ZUN::Info::Plan::Factory::create(document));
        if (!plan)
            continue;

        // Owned by the backups or restores list it is appended to below, and freed by qDeleteAll()
        // at the end. A continue or return added between here and the append would leak it.
        auto* record = new PlanRecord{plan->name(), StructLog()};
        record->log.setTabOffset(2);
        record->log.appendValue(QStringLiteral("Plan Type"), getPlanType(plan.get()), 0);
        if (plan->subtype() == 1) {
            // Format and block level exist only on BackupFile, so a backup plan of another class
            // goes without these two rows.
            if (const auto* backup = dynamic_cast<const ZUN::Info::Plan::BackupFile*>(plan.get())) {
                record->log.appendValue(QStringLiteral("Format"),
                                        backup->isArchive() ? QStringLiteral("NBF") : QStringLiteral("CBF"),
                                        0);
                record->log.appendValue(QStringLiteral("Block Level"),
                                        backup->useDifferentialUpload() ? QStringLiteral("Enabled")
                                                                        : QStringLiteral("Disabled"),
                                        0);
            }
        }
        record->log.appendValue(QStringLiteral("ID"), plan->id().toString(), 0);
        // The storage id in the plan file is resolved to an account by one lookup per plan. An
        // empty object means no account was found, and the plan is still listed.
        const QJsonObject account = Sync::getConnectionByNameOrId(plan->storage().toString());
        if (account.isEmpty()) {
            record->log.appendValue(QStringLiteral("Destination"), QStringLiteral("Unknown"), 0);
        } else {
            record->log.appendValue(QStringLiteral("Destination name"),
                                    account.value(Connection::DisplayName).toString(), 0);
            record->log.appendValue(QStringLiteral("Destination id"),
                                    account.value(Connection::ID).toString(), 0);
        }
        // The query compares plan ids as text, so the braces of the default toString(), shown in
        // the ID row above, have to go.
        get_plan_last_result(&record->log, plan->id().toString(QUuid::WithoutBraces));

        (plan->subtype() == 1 ? backups : restores).append(record);
        // Taken over both lists, so that backup and restore names are padded to the same width.
        // Any subtype other than 1 was put with the restores.
        nameWidth = qMax(nameWidth, record->name.size());
    }
    if (!backups.isEmpty())
        summary->appendValue(QStringLiteral("Backup plans"), planSection(backups, nameWidth), 0);
    // planSection() has already turned the records into text, so they can be freed here. An empty
    // list adds no section at all.
    qDeleteAll(backups);
    if (!restores.isEmpty())
        summary->appendValue(QStringLiteral("Restore plans"), planSection(restores, nameWidth), 0);
    qDeleteAll(restores);
}

void get_plan_last_result(StructLog* log, const QString& planId) {
    SQL::DatabaseConnection connection(SQL::DatabasePool::defaultPool());
    if (!connection.isOpen()) {
        logError() << "Problem with database connection";
        return;
    }
    QSqlQuery query = connection.query();
    // Sorting downwards with a limit of 1 picks the newest session. Start dates stored as
    // "yyyyMMddhhmmss" have a fixed width, so their text order is also their order in time. The
    // inner select restricts this to plans that plan_name knows.
    query.prepare(QStringLiteral(
        "select date_start_utc, duration, result, uploaded_count, uploaded_size, scanned_size, "
        "scanned_count, "
        "purged_count, total_count, total_size, failed_count, error_message from session_history where    "
        "plan_id  in  (select plan_id from plan_name where plan_id = :plan_id )     order by date_start_utc "
        "desc limit 1 "));
    query.bindValue(QStringLiteral(":plan_id"), planId);
    // A failed query is written into the plan's own rows, where a reader of the summary sees it; a
    // failed connection goes to the log only.
    if (!query.exec()) {
        log->appendValue(QStringLiteral("SQLite"), QStringLiteral("Not work"), 0);
        log->appendValue(QStringLiteral("SQLite error"), query.lastError().text(), 0);
        return;
    }
    // A plan that has not run yet has no session, so its record simply ends without these rows.
    if (!query.next())
        return;
    const QSqlRecord row = query.record();
    // A NULL, or a value that is no unsigned number, is read as 0. The lambda holds row by
    // reference and must not outlive this function.
    const auto number = [&row](const char* column) {
        return row.value(QString::fromLatin1(column)).toULongLong();
    };
    log->appendValue(QStringLiteral("Start date UTC"),
                     startDateText(row.value(QStringLiteral("date_start_utc")).toString()), 0);
    log->appendValue(QStringLiteral("Duration"), durationText(number("duration")), 0);
    log->appendValue(QStringLiteral("Result"), resultName(row.value(QStringLiteral("result")).toInt()), 0);
    log->appendValue(QStringLiteral("Uploaded/Downloaded count"), QString::number(number("uploaded_count")),
                     0);
    log->appendValue(QStringLiteral("Uploaded/Downloaded size"), size(number("uploaded_size")), 0);
    log->appendValue(QStringLiteral("Scanned count"), QString::number(number("scanned_count")), 0);
    log->appendValue(QStringLiteral("Scanned size"), size(number("scanned_size")), 0);
    log->appendValue(QStringLiteral("Purged count"), QString::number(number("purged_count")), 0);
    log->appendValue(QStringLiteral("Total count"), QString::number(number("total_count")), 0);
    log->appendValue(QStringLiteral("Total size"), size(number("total_size")), 0);
    log->appendValue(QStringLiteral("Failed count"), QString::number(number("failed_count")), 0);
    log->appendValue(QStringLiteral("Error message"), row.value(QStringLiteral("error_message")).toString(),
                     0);
}

void setLastPlanExecutionResults(StructLog& summary) {
    // The heading is added before the database is touched, so the section is visible even when the
    // connection fails.
    summary.appendValue(QStringLiteral("Last 10 sessions data:"), QString(), 0);
    SQL::DatabaseConnection connection(SQL::DatabasePool::defaultPool());
    if (!connection.isOpen()) {
        logError() << "Problem with database connection";
        return;
    }
    // Serves twice: it decides which sessions count, and it supplies the name of a plan that the
    // service does not list.
    const auto knownPlans = SQL::PlanName::select(connection);
    bool none = false;
    const auto sessions = latestSessions(knownPlans, connection, &none);
    if (none) {
        summary.appendValue(QStringLiteral("\tNo records"), QString(), 0);
        return;
    }
    // Both lists are fetched once and indexed by id, instead of asking the service again for each
    // session. They come after the check above, so an empty history causes no requests.
    const QHash<QUuid, QJsonObject> servicePlans = byId(Sync::getPlanInfoList(), PlanInfo::ID);
    const QHash<QUuid, QJsonObject> accounts = byId(Sync::getConnections(), Connection::ID);

    for (const auto& session : sessions) {
        const QUuid planId = session->palnId();
        const bool listed = servicePlans.contains(planId);
        const QJsonObject info = servicePlans.value(planId);
        const auto known = knownPlans.value(planId);
        // known can be used without a null check because latestSessions() took only sessions whose
        // plan id is in knownPlans. A filter loosened there would need a check here.
        const QString name = listed ? info.value(PlanInfo::Name).toString() : known->name();
        const int subtype = listed ? info.value(PlanInfo::SubType).toInt(0) : known->type();

        // A listed plan appears as "Docs" in quotes, one the service does not list as REMOVED
        // "Docs".
        summary.appendValue(QStringLiteral("\t") + (listed ? QString() : QStringLiteral("REMOVED ")) +
                                QStringLiteral("\"") + name + QStringLiteral("\""),
                            session->result().displayName(), 0);
        summary.appendValue(QStringLiteral("\t\tID"), planId.toString(), 0);
        summary.appendValue(
            QStringLiteral("\t\tSubType"),
            ZUN::Info::Plan::subtypeToStr.value(ZUN::Info::Plan::SubType(subtype), QStringLiteral("Unknown")),
            0);
        // Type and destination are taken from the service's plan object, so a plan it does not
        // list goes without them.
        if (listed) {
            summary.appendValue(
                QStringLiteral("\t\tType"),
                ZUN::Info::Plan::typeToStr.value(ZUN::Info::Plan::Type(info.value(PlanInfo::Type).toInt(0))),
                0);
            // An empty storage id is tested on its own because it turns into the null QUuid, which
            // could match an account filed under that key by byId(). If no name is found, the row
            // shows "Unknown" followed by the id as it stands.
            const QString storageId = info.value(PlanInfo::StorageId).toString();
            QString accountName = accounts.value(QUuid(storageId)).value(Connection::DisplayName).toString();
            if (storageId.isEmpty() || accountName.isEmpty())
                accountName = QStringLiteral("Unknown");
            summary.appendValue(QStringLiteral("\t\tDestination"),
                                QStringLiteral("\"%1\", %2").arg(accountName, storageId), 0);
        }
        summary.appendValue(QStringLiteral("\t\tStart date UTC"),
                            QLocale::system().toString(session->dateStart(), QLocale::ShortFormat), 0);
        summary.appendValue(QStringLiteral("\t\tDuration"),
                            KOR::Utility::TimeDuration::toString(static_cast<int>(session->duration())), 0);
        summary.appendValue(QStringLiteral("\t\tScanned"),
                            countAndSize(session->scannedCount(), session->scannedSize()), 0);
        summary.appendValue(QStringLiteral("\t\tTotal"),
                            countAndSize(session->totalCount(), session->totalSize()), 0);
        summary.appendValue(QStringLiteral("\t\tTransferred"),
                            countAndSize(session->uploadedCount(), session->uploadedSize()), 0);
        summary.appendValue(QStringLiteral("\t\tPurged"), QString::number(session->purgedCount()), 0);
        summary.appendValue(QStringLiteral("\t\tFailed"), QString::number(session->failedCount()), 0);
        // Unlike get_plan_last_result(), which shows the stored message as it is, this splits a
        // list of errors into separate rows.
        appendErrorLines(summary, session->errorMessage());
        summary.appendValue(QStringLiteral("\t\tDetailed report URL"), session->detailedReportUrl(), 0);
    }
}

QByteArray getOutputFromProcess(const QString& program, const QStringList& arguments) {
    // The Feedback:: qualifier is needed: without it the call would find this function itself and
    // recurse without end.
    return Feedback::getOutputFromProcess(program, arguments);
}

} // namespace ZUN::CLI::LogsHelpers
