#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace Platform {
class BoundedReply;
}

namespace ZUN {

// What the vendor says about the product: the latest version and where its build is. The record
// reads a JSON feed over HTTP(S), {"version": "2.1.0", "downloadUrl": "https://..."}, from the
// address "productInfoUrl" of the product configuration.
class ProductInformation : public QObject {
    Q_OBJECT
public:
    enum Status { NotRead = 0, Reading = 1, Read = 2, Failed = 3 };

    // The process's record of the running product; null when the configuration names no feed.
    static QSharedPointer<ProductInformation> current();

    explicit ProductInformation(const QUrl& feed, QObject* parent = nullptr);
    ~ProductInformation() override;

    int status() const { return m_status; }
    const QString& errorMessage() const { return m_errorMessage; }
    const QString& lastVersion() const { return m_lastVersion; }
    const QString& downloadUrl() const { return m_downloadUrl; }
    QUrl feed() const { return m_feed; }

    // Reads the feed again; without force a record that has been read stays as it is. finished()
    // follows from the event loop in every case.
    void update(bool force);

signals:
    void finished();

private:
    void onReplyFinished();
    void fail(const QString& message);

    QUrl m_feed;
    QNetworkAccessManager* m_network = nullptr;
    QNetworkReply* m_reply = nullptr;
    Platform::BoundedReply* m_answer = nullptr;
    // Bounds the whole read: a feed that is silent, or sends a byte now and then, is given up.
    QTimer* m_deadline = nullptr;
    bool m_overran = false;
    int m_status = NotRead;
    QString m_errorMessage;
    QString m_lastVersion;
    QString m_downloadUrl;
};

} // namespace ZUN
