#include "cli-classic/StatusOutput.h"

#include "cli-classic/NotificationFormat.h"
#include "definitions/ClassicCommands.h"
#include "platform/communication/Notification.h"
#include "platform/communication/Sync.h"
#include "platform/core/KorDebug.h"
#include "platform/plan/PlanResult.h"

#include <QJsonArray>

#include <climits>
#include <cmath>

namespace ParseCommand {

namespace {
namespace Info = ZUN::Common::Communication::Commands::Format::Plan::DataType::Info;
namespace Notice = ZUN::Common::Communication::Notification::Format;
using ZUN::Common::Communication::Commands::Sync;

constexpr qint64 DefaultPeriodMs = 5000;

const char* const IntegerKeys[] = {
    "Progress",         "Speed",           "BytesSent", "UploadedFileSize", "UploadedFileCount",
    "ScannedFileCount", "ScannedFileSize", "DataSize",  "TotalFileCount",   "FailedFileCount",
    "FilesInProgress"};
} // namespace

StatusOutput::StatusOutput(QObject* parent)
    : QObject(parent)
    , m_isUpdated(QStringLiteral("IsUpdated"))
    , m_planInfo(QStringLiteral("PlanInfo"))
    , m_planProgress(QStringLiteral("PlanProgress")) {
    const QPair<bool, QJsonArray> plans = Sync::getPlansList();
    if (!plans.first)
        return;
    for (const QJsonValue& plan : plans.second) {
        m_plans.insert(QUuid(plan.toObject().value(Info::ID).toString()),
                       QJsonObject{{m_isUpdated, true}, {m_planInfo, plan.toObject()}});
    }
}

int StatusOutput::intValue(const QJsonValue& value) {
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < INT_MIN || number > INT_MAX)
        return 0;
    return static_cast<int>(number);
}

QString StatusOutput::textValue(const QJsonValue& value) {
    return value.isString() ? value.toString() : QString();
}

QJsonObject StatusOutput::statusLine(const QJsonObject& planInfo, const QJsonObject& progress) {
    QJsonObject line;
    line.insert(QStringLiteral("PlanID"), textValue(planInfo.value(Info::ID)));
    for (const char* key : IntegerKeys)
        line.insert(QLatin1String(key), intValue(progress.value(QLatin1String(key))));
    line.insert(QStringLiteral("ElapsedTime"), textValue(progress.value(QStringLiteral("ElapsedTime"))));
    line.insert(QStringLiteral("Mode"),
                ZUN::Info::Plan::PlanResult(intValue(planInfo.value(Info::LastRunStatus))).toString());
    line.insert(QStringLiteral("LastRunTime"), textValue(planInfo.value(Info::LastRunTime)));
    return line;
}

void StatusOutput::print() {
    QTextStream& console = KOR::KorDebug("").output();
    for (auto it = m_plans.begin(); it != m_plans.end(); ++it) {
        if (!it.value().value(m_isUpdated).toBool())
            continue;
        const QJsonObject line =
            statusLine(it.value().value(m_planInfo).toObject(), it.value().value(m_planProgress).toObject());
        console << QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)) << "\n";
        it.value().insert(m_isUpdated, false);
    }
}

void StatusOutput::setReportProgress2(const QMap<QString, QVariant>& message) {
    const QUuid id(message.value(QStringLiteral("PlanID")).toString());
    const auto entry = m_plans.find(id);
    if (entry == m_plans.end())
        return;
    entry.value().insert(m_isUpdated, true);
    entry.value().insert(m_planProgress, QJsonObject::fromVariantMap(message));
}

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
        const QPair<bool, QJsonObject> info = Sync::getPlanInfo(id);
        if (info.first)
            m_plans.insert(id, QJsonObject{{m_isUpdated, true}, {m_planInfo, info.second}});
    }
    if (type == Notice::Plan::Remove)
        m_plans.remove(id);
    if (type == Notice::Plan::Update) {
        const QPair<bool, QJsonObject> info = Sync::getPlanInfo(id);
        const auto entry = m_plans.find(id);
        if (info.first && entry != m_plans.end()) {
            entry.value().insert(m_isUpdated, true);
            entry.value().insert(m_planInfo, info.second);
        }
    }
    delete parser;
}

int statusPeriodMs(const QString& seconds) {
    bool ok = false;
    const qint64 value = seconds.toLongLong(&ok, 10);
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
