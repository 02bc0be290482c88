#include "definitions/NotificationIds.h"
#include "platform/core/WriteAll.h"
#include "platform/defines/AppPath.h"
#include "platform/network/RequestTimeout.h"
#include "platform/network/TlsDefaults.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace Platform {

namespace {

namespace Progress = ZUN::Common::Communication::Notification::Format::System::UpdateProgress;

constexpr int TransferTimeoutMs = 60000;
// A build is a few hundred MiB at most; a longer download fills the disk, not an update.
constexpr qint64 MaxBuildSize = qint64(2048) * 1024 * 1024;
// The whole download may take this long at most: a server that sends a byte now and then does
// not run into the transfer timeout.
constexpr int DownloadTimeoutMs = 60 * 60 * 1000;
// Progress is posted at most once per this many bytes (and at the end).
constexpr qint64 ProgressStep = 256 * 1024;

void postProgress(NotificationPoster& notifications, qint64 count, qint64 size) {
    notifications.post(Progress::Type, QJsonObject{{Progress::Error, false},
                                                   {Progress::Count, count},
                                                   {Progress::Size, size < 0 ? 0 : size}});
}

void postFailure(NotificationPoster& notifications, const QString& message) {
    notifications.post(Progress::Type, QJsonObject{{Progress::Error, true}, {Progress::Message, message}});
}

// A build name taken from the address, never a path of its own.
QString buildFileName(const QUrl& url) {
    const QString name = QFileInfo(url.path()).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("update.bin");
    return name;
}

// Downloads one build into service/updates/ and tells the programs how far it got through
// UpdateProgress notifications. It lives until the download has ended.
class BuildDownload : public QObject {
public:
    BuildDownload(NotificationPoster& notifications, const QUrl& url)
        : m_notifications(notifications)
        , m_network(new QNetworkAccessManager(this))
        , m_file(ZUN::Defines::AppPath::to().service() + QStringLiteral("/updates/") + buildFileName(url)) {
        QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            postFailure(m_notifications, QStringLiteral("Can not store the update: ") + m_file.errorString());
            deleteLater();
            return;
        }
        Platform::TlsDefaults::apply();
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        m_silenceMs = Platform::RequestTimeout::milliseconds(TransferTimeoutMs);
        request.setTransferTimeout(m_silenceMs);
        m_reply = m_network->get(request);
        m_reply->setReadBufferSize(ProgressStep);
        QTimer::singleShot(DownloadTimeoutMs, m_reply, [this] {
            m_boundError = QStringLiteral("The download of the update did not end within %1 minutes.")
                               .arg(DownloadTimeoutMs / 60000);
            m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::readyRead, this, &BuildDownload::store);
        connect(m_reply, &QNetworkReply::downloadProgress, this, &BuildDownload::progress);
        connect(m_reply, &QNetworkReply::finished, this, &BuildDownload::finish);
    }

private:
    void store() {
        while (m_boundError.isEmpty() && m_writeError.isEmpty() && m_reply->bytesAvailable() > 0) {
            const QByteArray chunk = m_reply->read(ProgressStep);
            m_received += chunk.size();
            if (tooLong()) {
                m_reply->abort();
                return;
            }
            if (!writeAll(m_file, chunk)) {
                m_writeError = m_file.errorString();
                m_reply->abort();
            }
        }
    }

    // The body may be as long as the server announced, and never longer than a build can be.
    bool tooLong() {
        bool known = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && m_received > announced)
            m_boundError =
                QStringLiteral("The update is longer than the %1 bytes its server announced.").arg(announced);
        else if (m_received > MaxBuildSize || (known && announced > MaxBuildSize))
            m_boundError =
                QStringLiteral("The update is larger than %1 MiB.").arg(MaxBuildSize / (1024 * 1024));
        return !m_boundError.isEmpty();
    }

    void progress(qint64 received, qint64 total) {
        if (received == total || received - m_posted < ProgressStep)
            return;
        m_posted = received;
        postProgress(m_notifications, received, total);
    }

    void finish() {
        store();
        if (!m_boundError.isEmpty()) {
            m_file.cancelWriting();
            postFailure(m_notifications, m_boundError);
        } else if (!m_writeError.isEmpty()) {
            m_file.cancelWriting();
            postFailure(m_notifications, QStringLiteral("Can not store the update: ") + m_writeError);
        } else if (m_reply->error() != QNetworkReply::NoError) {
            m_file.cancelWriting();
            postFailure(
                m_notifications,
                m_reply->error() == QNetworkReply::OperationCanceledError
                    ? Platform::RequestTimeout::noAnswer(
                          m_reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), m_silenceMs)
                    : m_reply->errorString());
        } else if (!m_file.commit()) {
            postFailure(m_notifications, QStringLiteral("Can not store the update: ") + m_file.errorString());
        } else {
            const qint64 size = QFileInfo(m_file.fileName()).size();
            postProgress(m_notifications, size, size);
        }
        m_reply->deleteLater();
        deleteLater();
    }

    NotificationPoster& m_notifications;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QSaveFile m_file;
    QString m_writeError;
    QString m_boundError;
    qint64 m_posted = 0;
    qint64 m_received = 0;
    int m_silenceMs = TransferTimeoutMs;
};

} // namespace

// A program asks the service to fetch a new build; the service follows the address it was given.
void registerUpdateHandlers(Service& service) {
    namespace Update = ZUN::Common::Communication::Notification::Format::System::Update;
    NotificationPoster& notifications = service.parts().notifications();
    service.addNotification(Update::Type, [&notifications](const QJsonObject& message) {
        const QUrl url(message.value(Update::BuildUrl).toString().trimmed());
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            postFailure(notifications, QStringLiteral("The build address is not valid: ") + url.toString());
            return;
        }
        new BuildDownload(notifications, url);
    });
}

} // namespace Platform
