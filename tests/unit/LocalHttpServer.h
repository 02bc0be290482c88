/*
 * Answers a request with a fixed reply and closes the connection. The constructor listens and
 * passes incoming connections to serve(), which gathers bytes in m_buffers until the headers are
 * complete, counts the path in m_requests and sends what answer() stored for it. The work is done
 * in signal handlers and the maps have no lock, so answer() and requests() belong in the thread
 * whose event loop serves.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.0 server on 127.0.0.1 (a free port) for tests: each path answers with a fixed
// status and body; other paths answer 404. It serves from the event loop of its thread.
class LocalHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };

    LocalHttpServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
    }
    void answer(const QString& path, int status, const QByteArray& body) {
        m_answers.insert(path, {status, body});
    }
    int requests(const QString& path) const { return m_requests.value(path); }

private:
    void serve(QTcpSocket* socket) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            QByteArray& buffer = m_buffers[socket];
            buffer += socket->readAll();
            // The headers may arrive in several pieces; the blank line marks their end, and until
            // then the bytes stay in m_buffers.
            if (!buffer.contains("\r\n\r\n"))
                return;
            // "GET /feed.json HTTP/1.0" gives three words, the second being the path. A query
            // string would remain part of it.
            const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
            // buffer refers into m_buffers and must not be used after this line.
            m_buffers.remove(socket);
            const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
            m_requests[path] += 1;
            const Answer answer = m_answers.value(path, Answer{404, QByteArray("not found")});
            QByteArray reply = "HTTP/1.0 " + QByteArray::number(answer.status) + " X\r\n";
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            reply += "Connection: close\r\n\r\n";
            reply += answer.body;
            socket->write(reply);
            // Bytes still waiting to be written are sent before the socket closes, so the reply is
            // not cut short.
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};
