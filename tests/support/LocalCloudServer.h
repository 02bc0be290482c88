#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>
#include <QUrl>

#include <functional>

// An HTTP/1.1 server on 127.0.0.1 (a free port) that stands in for a storage provider's service
// in tests: every request goes to the handler, which checks it as the provider would and answers.
// It runs in a thread of its own, so a client that blocks its thread still gets its answers; with
// a certificate and key it speaks TLS only.
class LocalCloudServer : public QThread {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QUrl url;                             // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
        // The fields of an application/x-www-form-urlencoded body.
        QMap<QString, QString> formFields() const;
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        // Further header lines of the answer.
        QList<QPair<QByteArray, QByteArray>> headers = {};
    };
    using Handler = std::function<Answer(const Request&)>;

    explicit LocalCloudServer(Handler handler);
    LocalCloudServer(Handler handler, const QList<QSslCertificate>& chain, const QSslKey& key);
    ~LocalCloudServer() override;

    // TLS: from the connection after the first `connections` on, the server presents this chain
    // instead, as a server whose certificate is replaced between two connections. Before listen().
    void presentLater(int connections, const QList<QSslCertificate>& chain, const QSslKey& key);
    // Starts listening; false when no port could be had.
    bool listen();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:PORT" or "https://127.0.0.1:PORT".
    QString baseUrl() const;
    QList<Request> requests() const;

protected:
    void run() override;

private:
    friend class LocalCloudConnection;
    void record(const Request& request);

    Handler m_handler;
    QList<QSslCertificate> m_chain;
    QSslKey m_key;
    int m_laterAfter = -1;
    QList<QSslCertificate> m_laterChain;
    QSslKey m_laterKey;
    QSemaphore m_ready;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<Request> m_requests;
};
