#include "common/SendTavLog.h"

#include "platform/communication/Manager.h"
#include "platform/communication/v2/Tav.h"
#include "platform/core/Functions.h"
#include "platform/core/KorDebug.h"

#include <QTimer>

namespace ZUN::CLI {

namespace {
namespace Communication = ZUN::Common::Communication;
namespace SendLog = Communication::V2::Tav::SendLog;

constexpr int RetryDelayMs = 60000;

KOR::LogLine logWarning() {
    return KOR::KorDebug(QStringLiteral("ZUN")).warning();
}
} // namespace

SendTavLog::SendTavLog(const QString& mail, const QString& message, const QString& logPath, QObject* parent)
    : QObject(parent)
    , m_mail(mail)
    , m_message(message)
    , m_logPath(logPath) {}

SendTavLog::~SendTavLog() = default;

bool SendTavLog::exec() {
    QPointer<Communication::Manager>& manager = Communication::Manager::instance();
    if (manager.isNull()) {
        KOR::KorDebug().output() << tr("Communication manager is 0x00.\n");
        return false;
    }
    Communication::V2::Command* command = manager->commandFactoryV2(SendLog::CommandId);
    if (!command) {
        KOR::KorDebug().output() << tr("Communication command don't registered");
        return false;
    }
    // Owned until the answer comes, and freed with this object if the run ends first.
    command->setParent(this);
    auto request = QSharedPointer<SendLog::Request>::create();
    request->setMail(m_mail);
    request->setLogPath(m_logPath);
    request->setMessage(m_message);
    command->setRequest(request);
    connect(command, &Communication::V2::Command::complite, this, &SendTavLog::onSendTavLogResult,
            Qt::QueuedConnection);
    connect(command, &Communication::V2::Command::error, this, &SendTavLog::onSendTavLogResult,
            Qt::QueuedConnection);
    connect(command, &Communication::V2::Command::timeout, this, &SendTavLog::onSendTavLogResult,
            Qt::QueuedConnection);
    command->exec();
    return true;
}

void SendTavLog::onSendTavLogResult() {
    auto* command = qobject_cast<Communication::V2::Command*>(sender());
    if (!command)
        return;
    command->deleteLater();

    switch (command->status()) {
    case Communication::V2::Command::StatusSuccess: {
        const auto response = command->response().dynamicCast<SendLog::Response>();
        if (!response) {
            logWarning() << "Send log command replied without a send log response";
        } else if (response->state() == SendLog::Response::StateAccepted) {
            m_sendResult = true;
            m_supportCaseId = response->supportCaseId();
        }
        break;
    }
    case Communication::V2::Command::StatusError:
        logWarning() << command->errorMessage();
        break;
    case Communication::V2::Command::StatusNeedRetry:
        logWarning() << "GetConnection command return need retry... timeout 1 min.\n";
        QTimer::singleShot(Platform::scaledDelay(RetryDelayMs), this, &SendTavLog::resend);
        return;
    default:
        logWarning() << "Internal error.\n";
        break;
    }
    emit finished();
}

void SendTavLog::resend() {
    // The caller is waiting for finished(): a resend that cannot go out still ends the wait.
    if (!exec())
        emit finished();
}

} // namespace ZUN::CLI
