/*
 * Gathers a network reply's body in memory without keeping more than a limit. The reply's signals
 * drive it: the announced length is checked when headers arrive, and the bytes are counted as they
 * come, since a length may be missing. Either check can end in stop(), which drops the body and
 * aborts the reply.
 */
#include "platform/network/BoundedReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace Platform {

namespace {
constexpr qint64 ReadBufferSize = 64 * 1024;

// The length a reply announces for its body: -1 when it announces none or answers HEAD, which
// announces the length of a body it does not carry.
qint64 announcedLength(const QNetworkReply* reply) {
    const bool head =
        reply->operation() == QNetworkAccessManager::HeadOperation ||
        reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray() == "HEAD";
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return head || !known ? -1 : announced;
}
} // namespace

BoundedReply::BoundedReply(QNetworkReply* reply, qint64 limit, QObject* parent)
    : QObject(parent)
    , m_reply(reply)
    , m_limit(limit) {
    // With a bounded buffer Qt holds back further reading, so a fast sender cannot pile up data
    // that collect() has not counted.
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BoundedReply::checkAnnouncedLength);
    connect(m_reply, &QIODevice::readyRead, this, &BoundedReply::collect);
}

void BoundedReply::collect() {
    while (!m_exceeded && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_limit - m_body.size();
        // A body of exactly the limit is accepted: with a limit of 100 and 90 bytes kept, 10 more
        // are taken, but 11 stop the reply.
        if (room <= 0 || m_reply->bytesAvailable() > room) {
            stop();
            return;
        }
        m_body += m_reply->read(m_reply->bytesAvailable());
    }
}

QString BoundedReply::limitText(qint64 limit) {
    if (limit >= MiB && limit % MiB == 0)
        return QStringLiteral("%1 MiB").arg(limit / MiB);
    return QStringLiteral("%1 bytes").arg(limit);
}

bool BoundedReply::cutShort() const {
    // An unknown length is -1, below any size, so such a reply does not count as short. An
    // exceeded one is left out because its body was cleared.
    return !m_exceeded && m_body.size() < announcedLength(m_reply);
}

void BoundedReply::checkAnnouncedLength() {
    if (announcedLength(m_reply) > m_limit)
        stop();
}

void BoundedReply::stop() {
    // Set before abort(), which can emit signals during the call; a collect() run from them then
    // takes nothing more.
    m_exceeded = true;
    m_body.clear();
    m_body.squeeze();
    if (m_reply->isRunning())
        m_reply->abort();
}

} // namespace Platform
