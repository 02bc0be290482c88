#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QNetworkReply;

namespace Platform {

// Collects the body of a network reply as it arrives, at most limit bytes. Past the limit (or as
// soon as the server announces a longer body) the reply is aborted and exceeded() is true. Qt's
// own read buffer is kept small, so a reply takes about limit bytes of memory whatever the server
// sends; readAll() at the end would hold the whole body, however large.
class BoundedReply : public QObject {
public:
    static constexpr qint64 MiB = 1024 * 1024;

    BoundedReply(QNetworkReply* reply, qint64 limit, QObject* parent = nullptr);

    // Takes what has arrived so far; call it once more when the reply has finished.
    void collect();
    QByteArray body() const { return m_body; }
    bool exceeded() const { return m_exceeded; }
    // The reply ended inside the body it announced: the connection closed before the whole answer
    // came, which some closes leave Qt reporting as no error.
    bool cutShort() const;
    // "larger than 8 MiB": the limit as the failure messages name it.
    static QString limitText(qint64 limit);

private:
    void checkAnnouncedLength();
    void stop();

    QNetworkReply* m_reply;
    qint64 m_limit;
    QByteArray m_body;
    bool m_exceeded = false;
};

} // namespace Platform
