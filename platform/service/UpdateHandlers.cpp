#include "definitions/NotificationIds.h"
#include "platform/core/WriteAll.h"
#include "platform/defines/AppPath.h"
#include "platform/network/TlsDefaults.h"
#include "platform/service/Service.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

namespace Platform {

namespace {

namespace Progress = ZUN::Common::Communication::Notification::Format::System::UpdateProgress;

constexpr int TransferTimeoutMs = 60000;
// Progress is posted at most once per this many bytes (and at the end).
constexpr qint64 ProgressStep = 256 * 1024;

void postProgress(qint64 count, qint64 size) {
    Service::instance().post(Progress::Type, QJsonObject{{Progress::Error, false},
                                                         {Progress::Count, count},
                                                         {Progress::Size, size < 0 ? 0 : size}});
}

void postFailure(const QString& message) {
    Service::instance().post(Progress::Type,
                             QJsonObject{{Progress::Error, true}, {Progress::Message, message}});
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
    explicit BuildDownload(const QUrl& url)
        : m_network(new QNetworkAccessManager(this))
        , m_file(ZUN::Defines::AppPath::to().service() + QStringLiteral("/updates/") + buildFileName(url)) {
        QDir().mkpath(QFileInfo(m_file.fileName()).absolutePath());
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            postFailure(QStringLiteral("Can not store the update: ") + m_file.errorString());
            deleteLater();
            return;
        }
        Platform::TlsDefaults::apply();
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(TransferTimeoutMs);
        m_reply = m_network->get(request);
        connect(m_reply, &QNetworkReply::readyRead, this, &BuildDownload::store);
        connect(m_reply, &QNetworkReply::downloadProgress, this, &BuildDownload::progress);
        connect(m_reply, &QNetworkReply::finished, this, &BuildDownload::finish);
    }

private:
    void store() {
        const QByteArray chunk = m_reply->readAll();
        if (!writeAll(m_file, chunk)) {
            m_writeError = m_file.errorString();
            m_reply->abort();
        }
    }

    void progress(qint64 received, qint64 total) {
        if (received == total || received - m_posted < ProgressStep)
            return;
        m_posted = received;
        postProgress(received, total);
    }

    void finish() {
        store();
        if (!m_writeError.isEmpty()) {
            m_file.cancelWriting();
            postFailure(QStringLiteral("Can not store the update: ") + m_writeError);
        } else if (m_reply->error() != QNetworkReply::NoError) {
            m_file.cancelWriting();
            postFailure(m_reply->errorString());
        } else if (!m_file.commit()) {
            postFailure(QStringLiteral("Can not store the update: ") + m_file.errorString());
        } else {
            const qint64 size = QFileInfo(m_file.fileName()).size();
            postProgress(size, size);
        }
        m_reply->deleteLater();
        deleteLater();
    }

    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr;
    QSaveFile m_file;
    QString m_writeError;
    qint64 m_posted = 0;
};

} // namespace

// A program asks the service to fetch a new build; the service follows the address it was given.
void registerUpdateHandlers(Service& service) {
    namespace Update = ZUN::Common::Communication::Notification::Format::System::Update;
    service.addNotification(Update::Type, [](const QJsonObject& message) {
        const QUrl url(message.value(Update::BuildUrl).toString().trimmed());
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
            postFailure(QStringLiteral("The build address is not valid: ") + url.toString());
            return;
        }
        new BuildDownload(url);
    });
}

} // namespace Platform
