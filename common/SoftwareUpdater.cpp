/*
 * Checks for a newer build and hands the download to the service, in two separate phases.
 * startCheckNewVersion() has the product record refresh itself, and onCheckFinished() turns the
 * outcome into checkFinished(). startDownload() sends the record's download URL in a notification,
 * after which onNotification() turns the service's progress messages into updateProgress(). The
 * signals carry no result: a listener reads error(), errorString() and progress() afterwards, and
 * both phases write the same error fields.
 */
#include "common/SoftwareUpdater.h"

#include "common/ServiceCall.h"
#include "definitions/NotificationIds.h"
#include "platform/communication/Notification.h"
#include "platform/product/ProductInformation.h"
#include "platform/product/ProviderDefines.h"

#include <QJsonObject>
#include <QScopedPointer>
#include <QVersionNumber>

namespace ZUN::CLI {

namespace {
namespace System = ZUN::Common::Communication::Notification::Format::System;
}

SoftwareUpdater::SoftwareUpdater()
    : SoftwareUpdater(ZUN::ProductInformation::current()) {}

SoftwareUpdater::SoftwareUpdater(QSharedPointer<ZUN::ProductInformation> productInformation)
    : QObject(nullptr)
    , m_productInformation(productInformation) {}

// The record outlives the updater; its completion must not reach an updater that is gone.
SoftwareUpdater::~SoftwareUpdater() {
    disconnect(m_checkConnection);
}

bool SoftwareUpdater::startCheckNewVersion() {
    m_error = NoError;
    if (!m_productInformation) {
        m_error = NoProductInformation;
        m_errorString = tr("Product information does not available.");
        return false;
    }
    // A lambda cannot be connected with Qt::UniqueConnection, so the former connection is dropped
    // by hand; otherwise a second check would emit checkFinished() twice. The new one is made
    // before update(), so a completion during that call is not missed.
    disconnect(m_checkConnection);
    m_checkConnection = connect(
        m_productInformation.data(), &ZUN::ProductInformation::finished, m_productInformation.data(),
        [this] { onCheckFinished(); }, Qt::DirectConnection);
    m_productInformation->update(true);
    return true;
}

// Emits checkFinished() after a failure as well, so a caller waiting in an event loop wakes up
// either way.
void SoftwareUpdater::onCheckFinished() {
    if (m_productInformation->status() == ZUN::ProductInformation::Failed) {
        m_error = CheckFailed;
        m_errorString = m_productInformation->errorMessage();
    }
    emit checkFinished();
}

bool SoftwareUpdater::isNewVersionAvailable() const {
    if (!m_productInformation)
        return false;
    return isNewer(m_productInformation->lastVersion(), ZUN::defines::ProviderDefines::BuildVersion());
}

// 1.10.0 counts as newer than 1.9.0, which a plain text comparison would deny; equal versions are
// not newer.
bool SoftwareUpdater::isNewer(const QString& latest, const QString& running) {
    return QVersionNumber::fromString(latest) > QVersionNumber::fromString(running);
}

bool SoftwareUpdater::startDownload() {
    using ZUN::Common::Communication::NotificationCenter;
    if (!m_productInformation)
        return false;
    if (NotificationCenter::instance().isNull()) {
        m_error = NotificationUnavailable;
        m_errorString = tr("Notification center does not available");
        return false;
    }
    m_error = NoError;
    // Subscribed before the request is sent, so early progress is not lost; the unique connection
    // keeps a repeated download from handling each message twice.
    connect(NotificationCenter::instance().data(), &NotificationCenter::notification, this,
            &SoftwareUpdater::onNotification, Qt::UniqueConnection);
    QScopedPointer<ZUN::Common::Communication::Notification::INotification> notification(
        ServiceCall::notification(System::Update::Type));
    if (!notification) {
        m_error = NotificationUnavailable;
        m_errorString = tr("Error occured. Can not create update notification");
        return false;
    }
    notification->setMessage(QJsonObject{{System::Update::BuildUrl, m_productInformation->downloadUrl()}});
    notification->send();
    return true;
}

// The size test comes first because it guards the division. The fraction is cut, not rounded: 199
// of 200 gives 99.
int SoftwareUpdater::percent(qint64 count, qint64 size, int previous) {
    if (size <= 0)
        return previous;
    if (count <= 0)
        return 0;
    if (count >= size)
        return 100;
    return static_cast<int>(static_cast<double>(count) / static_cast<double>(size) * 100.0);
}

void SoftwareUpdater::onNotification(const QJsonDocument& notification) {
    QScopedPointer<ZUN::Common::Communication::Notification::IParser> parser(
        ZUN::Common::Communication::Notification::ParserFactory::instance()->create(notification));
    if (!parser) {
        m_error = DownloadFailed;
        m_errorString = tr("Can not create update notification");
        return;
    }
    if (parser->type() != System::UpdateProgress::Type)
        return;
    const QMap<QString, QVariant> message = parser->message();
    if (message.value(System::UpdateProgress::Error).toBool()) {
        m_error = DownloadFailed;
        m_errorString = message.value(System::UpdateProgress::Message).toString();
    } else {
        // A message without a size reads as 0, so percent() keeps the former value.
        m_progress = percent(message.value(System::UpdateProgress::Count).toLongLong(),
                             message.value(System::UpdateProgress::Size).toLongLong(), m_progress);
    }
    emit updateProgress();
}

} // namespace ZUN::CLI
