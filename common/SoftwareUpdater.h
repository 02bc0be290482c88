#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace ZUN {
class ProductInformation;
}

namespace ZUN::CLI {

// Finds out whether a newer build of the product exists and asks the service to download it. The
// updater never downloads anything itself; it follows the service's progress notifications. The
// caller drives it with the two signals and a local event loop.
class SoftwareUpdater : public QObject {
    Q_OBJECT
public:
    enum Error {
        NoError = 0,
        NoProductInformation = 1,
        CheckFailed = 2,
        NotificationUnavailable = 3,
        DownloadFailed = 4
    };

    SoftwareUpdater();
    // For callers that bring their own record (or none).
    explicit SoftwareUpdater(QSharedPointer<ZUN::ProductInformation> productInformation);
    ~SoftwareUpdater() override;

    bool startCheckNewVersion();
    bool isNewVersionAvailable() const;
    bool startDownload();

    int progress() const { return m_progress; }
    int error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    // True when the latest version is above the running one, compared segment by segment.
    static bool isNewer(const QString& latest, const QString& running);
    // The percentage of count in size, 0..100; the previous value when size says nothing.
    static int percent(qint64 count, qint64 size, int previous);

signals:
    void checkFinished();
    void updateProgress();

public slots:
    void onNotification(const QJsonDocument& notification);

private:
    void onCheckFinished();

    int m_error = NoError;
    QString m_errorString;
    QSharedPointer<ZUN::ProductInformation> m_productInformation;
    int m_progress = 0;
    QMetaObject::Connection m_checkConnection;
};

} // namespace ZUN::CLI
