/*
 * Answers HTTP or TLS requests from a thread of its own. listen() starts the thread and waits on a
 * semaphore until run() has tried to get a port; run() builds the Listener there, so the sockets
 * and the handler all work on that thread. Each accepted socket gets a LocalCloudConnection, which
 * gathers bytes until a request is whole, records it under the mutex, calls the handler and closes
 * after the answer. A handler that shares data with the test must therefore expect calls from
 * another thread.
 */
#include "LocalCloudServer.h"

#include <QMutexLocker>
#include <QSslSocket>
#include <QTcpServer>
#include <QUrlQuery>

namespace {

QByteArray reasonOf(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

// Reads one request at a time from its socket and writes the handler's answer.
class LocalCloudConnection : public QObject {
public:
    // The socket is the parent, so the connection goes when the disconnected socket deletes
    // itself.
    LocalCloudConnection(LocalCloudServer* server, QTcpSocket* socket)
        : QObject(socket)
        , m_server(server)
        , m_socket(socket) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    // A request may arrive in pieces: bytes gather in m_buffer, and each call starts parsing
    // afresh until headers and body are complete.
    void onReadyRead() {
        m_buffer += m_socket->readAll();
        const int headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        LocalCloudServer::Request request;
        const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
        const QList<QByteArray> words = lines.value(0).trimmed().split(' ');
        request.method = words.value(0);
        request.url = QUrl::fromEncoded(words.value(1));
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        // A missing length reads as 0, so such a request is complete at the blank line. With
        // headerEnd 60 and length 5, 69 bytes are needed: the 4 are the blank line's "\r\n\r\n".
        const int length = request.header("content-length").toInt();
        if (m_buffer.size() < headerEnd + 4 + length)
            return;
        request.body = m_buffer.mid(headerEnd + 4, length);
        m_buffer.clear();
        // Recorded before the answer goes out, so a client that has its answer finds the request
        // in requests(). The lock is free again before the handler runs.
        m_server->record(request);
        const LocalCloudServer::Answer answer = m_server->m_handler(request);
        QByteArray reply =
            "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonOf(answer.status) + "\r\n";
        reply += "Content-Type: " + answer.contentType + "\r\n";
        for (const auto& header : answer.headers)
            reply += header.first + ": " + header.second + "\r\n";
        reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n" + answer.body;
        m_socket->write(reply);
        // Qt closes the socket only after the pending reply bytes are written.
        m_socket->disconnectFromHost();
    }

    LocalCloudServer* m_server;
    QTcpSocket* m_socket;
    QByteArray m_buffer;
};

namespace {

class Listener : public QTcpServer {
public:
    Listener(LocalCloudServer* server, const QList<QSslCertificate>& chain, const QSslKey& key)
        : m_server(server)
        , m_chain(chain)
        , m_key(key) {}

    void presentLater(int connections, const QList<QSslCertificate>& chain, const QSslKey& key) {
        m_laterAfter = connections;
        m_laterChain = chain;
        m_laterKey = key;
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        if (m_chain.isEmpty()) {
            auto* socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
            new LocalCloudConnection(m_server, socket);
            return;
        }
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        // Connections are counted only when a later chain is set. With m_laterAfter 1 the first
        // compares 0 >= 1 and gets m_chain, the second 1 >= 1 and gets m_laterChain.
        const bool later = m_laterAfter >= 0 && m_connections++ >= m_laterAfter;
        socket->setLocalCertificateChain(later ? m_laterChain : m_chain);
        socket->setPrivateKey(later ? m_laterKey : m_key);
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        new LocalCloudConnection(m_server, socket);
        socket->startServerEncryption();
    }

private:
    LocalCloudServer* m_server;
    QList<QSslCertificate> m_chain;
    QSslKey m_key;
    int m_connections = 0;
    int m_laterAfter = -1;
    QList<QSslCertificate> m_laterChain;
    QSslKey m_laterKey;
};

} // namespace

QMap<QString, QString> LocalCloudServer::Request::formFields() const {
    QMap<QString, QString> fields;
    QByteArray plusDecoded = body;
    // Must come before percent-decoding, or an encoded plus would turn into a space too: "a+b%2Bc"
    // has to give "a b+c".
    plusDecoded.replace('+', ' ');
    const QUrlQuery query(QString::fromLatin1(plusDecoded));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        fields.insert(item.first, item.second);
    return fields;
}

LocalCloudServer::LocalCloudServer(Handler handler)
    : m_handler(std::move(handler)) {}

LocalCloudServer::LocalCloudServer(Handler handler, const QList<QSslCertificate>& chain, const QSslKey& key)
    : m_handler(std::move(handler))
    , m_chain(chain)
    , m_key(key) {}

LocalCloudServer::~LocalCloudServer() {
    // The thread uses this object's members, so it has to end before they are destroyed.
    quit();
    wait();
}

void LocalCloudServer::presentLater(int connections, const QList<QSslCertificate>& chain,
                                    const QSslKey& key) {
    m_laterAfter = connections;
    m_laterChain = chain;
    m_laterKey = key;
}

bool LocalCloudServer::listen() {
    start();
    // Blocks until run() has set m_port, which makes reading it here well defined; 0 means that
    // listening failed.
    m_ready.acquire();
    return m_port != 0;
}

QString LocalCloudServer::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_chain.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(m_port);
}

QList<LocalCloudServer::Request> LocalCloudServer::requests() const {
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void LocalCloudServer::record(const Request& request) {
    QMutexLocker lock(&m_mutex);
    m_requests << request;
}

void LocalCloudServer::run() {
    // Built here and not in the constructor, so that it belongs to this thread and exec() below
    // delivers its events.
    Listener listener(this, m_chain, m_key);
    listener.presentLater(m_laterAfter, m_laterChain, m_laterKey);
    if (listener.listen(QHostAddress::LocalHost, 0))
        m_port = listener.serverPort();
    // Released on failure too, or listen() would wait forever.
    m_ready.release();
    if (m_port != 0)
        exec();
}
