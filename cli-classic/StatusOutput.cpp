/*
 * Keeps a table of plans keyed by id and writes the changed ones as JSON lines. The constructor
 * fills the table from the service's plan list, and notifications then add, remove or refresh
 * entries. Each new or changed entry carries a mark that print() clears, so the first pass lists
 * the whole table and later ones only what has changed. The line is put together by hand, which is
 * why its key order and escaping have to match what QJsonDocument would write.
 */
#include "cli-classic/StatusOutput.h"

#include "cli-classic/NotificationFormat.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Notification.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanResult.h"

#include <QJsonArray>

#include <charconv>
#include <climits>
#include <cmath>

namespace ParseCommand {

namespace {
namespace Info = ZUN::Common::Communication::Commands::Format::Plan::DataType::Info;
namespace Notice = ZUN::Common::Communication::Notification::Format;
using ZUN::Common::Communication::Commands::Sync;

constexpr qint64 DefaultPeriodMs = 5000;

// Appends the text as a JSON string. A text of printable ASCII without quote or backslash is
// written as it is; any other is written by QJsonDocument, so that its escapes are those of a
// written object.
void appendJsonText(QByteArray& json, const QString& text) {
    bool plain = true;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        if (code < 0x20 || code > 0x7e || code == '"' || code == '\\') {
            plain = false;
            break;
        }
    }
    if (!plain) {
        // The text is wrapped in an array to be written as a document, then the two brackets are
        // cut off: for a"b the array text is ["a\"b"], 8 bytes, and the middle 6 are the quoted
        // string.
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        json += array.mid(1, array.size() - 2);
        return;
    }
    json += '"';
    // Loses nothing, since the loop above has let through only codes 0x20 to 0x7e.
    json += text.toLatin1();
    json += '"';
}

// The key is copied unescaped and brings its own punctuation: the opening brace or comma, the
// quotes and the colon.
void appendMember(QByteArray& json, const char* key, int value) {
    json += key;
    // The longest int, -2147483648, takes 11 characters, so the conversion always fits. No
    // terminating null is written, hence the explicit length below.
    char digits[12];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    json.append(digits, int(written.ptr - digits));
}

void appendMember(QByteArray& json, const char* key, const QString& value) {
    json += key;
    appendJsonText(json, value);
}
} // namespace

StatusOutput::StatusOutput(QObject* parent)
    : QObject(parent) {
    const QPair<bool, ZUN::Common::Communication::PlanListAnswer> plans = Sync::getPlansListAnswer();
    // The table stays empty, but a later add notification can still fill it.
    if (!plans.first)
        return;
    const ZUN::Common::Communication::PlanListAnswer& list = plans.second;
    for (int i = 0; i < list.size(); ++i) {
        Plan plan;
        plan.id = list.id(i);
        plan.lastRunTime = list.lastRunTime(i);
        plan.lastRunStatus = list.lastRunStatus(i);
        // The key is the parsed id, so lookups do not depend on how a message spells it, while the
        // entry keeps the original text for printing.
        m_plans.insert(QUuid(plan.id), plan);
    }
}

// The returned plan is marked for printing and has no progress, because those are the defaults of
// a new entry.
StatusOutput::Plan StatusOutput::planOf(const QJsonObject& planInfo) {
    Plan plan;
    plan.id = textValue(planInfo.value(Info::ID));
    plan.lastRunTime = textValue(planInfo.value(Info::LastRunTime));
    plan.lastRunStatus = intValue(planInfo.value(Info::LastRunStatus));
    return plan;
}

int StatusOutput::intValue(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range is tested before the cast, which would be undefined for a value outside int. So
    // 7.0 gives 7, while 2.5 and 3000000000 both give 0.
    if (std::trunc(number) != number || number < INT_MIN || number > INT_MAX)
        return 0;
    return static_cast<int>(number);
}

QString StatusOutput::textValue(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

QByteArray StatusOutput::statusLineText(const QJsonObject& planInfo, const QJsonObject& progress) {
    return statusLineText(textValue(planInfo.value(Info::ID)), textValue(planInfo.value(Info::LastRunTime)),
                          intValue(planInfo.value(Info::LastRunStatus)), progress);
}

QByteArray StatusOutput::statusLineText(const QString& id, const QString& lastRunTime, int lastRunStatus,
                                        const QJsonObject& progress) {
    // A key missing from the progress reads as 0, so a plan without progress still gets a complete
    // line, with zeros and an empty ElapsedTime.
    const auto number = [&progress](const char* key) { return intValue(progress.value(QLatin1String(key))); };
    // The keys in the order a JSON object holds them.
    QByteArray json;
    json.reserve(320);
    appendMember(json, "{\"BytesSent\":", number("BytesSent"));
    appendMember(json, ",\"DataSize\":", number("DataSize"));
    appendMember(json, ",\"ElapsedTime\":", textValue(progress.value(QLatin1String("ElapsedTime"))));
    appendMember(json, ",\"FailedFileCount\":", number("FailedFileCount"));
    appendMember(json, ",\"FilesInProgress\":", number("FilesInProgress"));
    appendMember(json, ",\"LastRunTime\":", lastRunTime);
    // Mode comes from the result of the last run in the plan's record, not from the progress
    // message.
    appendMember(json, ",\"Mode\":", ZUN::Info::Plan::PlanResult(lastRunStatus).toString());
    appendMember(json, ",\"PlanID\":", id);
    appendMember(json, ",\"Progress\":", number("Progress"));
    appendMember(json, ",\"ScannedFileCount\":", number("ScannedFileCount"));
    appendMember(json, ",\"ScannedFileSize\":", number("ScannedFileSize"));
    appendMember(json, ",\"Speed\":", number("Speed"));
    appendMember(json, ",\"TotalFileCount\":", number("TotalFileCount"));
    appendMember(json, ",\"UploadedFileCount\":", number("UploadedFileCount"));
    appendMember(json, ",\"UploadedFileSize\":", number("UploadedFileSize"));
    json += '}';
    return json;
}

void StatusOutput::print() {
    QTextStream& console = KOR::KorDebug("").output();
    for (auto it = m_plans.begin(); it != m_plans.end(); ++it) {
        Plan& plan = it.value();
        if (!plan.updated)
            continue;
        console << QString::fromUtf8(
                       statusLineText(plan.id, plan.lastRunTime, plan.lastRunStatus, plan.progress))
                << "\n";
        // The entry stays silent from here until a notification marks it again.
        plan.updated = false;
    }
}

// A report for a plan outside the table is ignored. The message replaces the earlier progress as a
// whole, so a key it lacks falls back to 0 instead of keeping its last value.
void StatusOutput::setReportProgress2(const QMap<QString, QVariant>& message) {
    const QUuid id(message.value(QStringLiteral("PlanID")).toString());
    const auto entry = m_plans.find(id);
    if (entry == m_plans.end())
        return;
    entry.value().updated = true;
    entry.value().progress = QJsonObject::fromVariantMap(message);
}

// The parser made here is owned by this method and deleted at its end, so a new early return after
// the null check would have to delete it too. Progress reports name their plan under "PlanID",
// which setReportProgress2 reads itself; the other types use "id".
void StatusOutput::onNotification(const QJsonDocument& document) {
    namespace Notification = ZUN::Common::Communication::Notification;
    Notification::IParser* parser = Notification::ParserFactory::instance()->create(document);
    if (!parser) {
        KOR::KorDebug("ZUN").debug() << "Notiifcation is 0x00";
        return;
    }
    const QUuid type = parser->type();
    const QUuid id(parser->message().value(QStringLiteral("id")).toString());
    if (type == Notice::Worker::ReportProgress2)
        setReportProgress2(parser->message());
    if (type == Notice::Plan::Add) {
        // The record is fetched from the service; if that fails, the table is left as it was.
        // Inserting an id that is already present replaces its entry and drops its progress.
        const QPair<bool, QJsonObject> info = Sync::getPlanInfo(id);
        if (info.first)
            m_plans.insert(id, planOf(info.second));
    }
    // A removed plan gets no final line, even if it was still marked.
    if (type == Notice::Plan::Remove)
        m_plans.remove(id);
    if (type == Notice::Plan::Update) {
        const QPair<bool, QJsonObject> info = Sync::getPlanInfo(id);
        const auto entry = m_plans.find(id);
        if (info.first && entry != m_plans.end()) {
            // The progress stays until the next report.
            const QJsonObject progress = entry.value().progress;
            // The assignment overwrites the whole entry and marks it for printing, so the progress
            // has to be saved before and put back after.
            entry.value() = planOf(info.second);
            entry.value().progress = progress;
        }
    }
    delete parser;
}

int statusPeriodMs(const QString& seconds) {
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok, 10);
    // The limit is 2147483 seconds: times 1000 that is 2147483000, which still fits an int, while
    // 2147484 falls back to the default. Text such as "2.5" or an empty one fails the conversion
    // and does the same.
    if (!ok || value <= 0 || value > INT_MAX / 1000)
        return DefaultPeriodMs;
    return static_cast<int>(value * 1000);
}

void statusHelpOutput() {
    KOR::KorDebug("").output()
        << "    -r(-refresh) Refresh time in seconds, default: 5 seconds\n    -json        JSON "
           "status to stdout";
}

} // namespace ParseCommand
