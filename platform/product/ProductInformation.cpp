#include "platform/product/ProductInformation.h"

#include "platform/defines/SharedDefines.h"
#include "platform/network/BoundedReply.h"
#include "platform/network/RequestTimeout.h"
#include "platform/network/TlsDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVersionNumber>

namespace ZUN {

namespace {
// A feed larger than this is not a version record.
constexpr qint64 MaxFeedSize = 1 << 20;
constexpr int TransferTimeoutMs = 30000;
} // namespace

QSharedPointer<ProductInformation> ProductInformation::current() {
    static QWeakPointer<ProductInformation> shared;
    QSharedPointer<ProductInformation> record = shared.toStrongRef();
    if (record)
        return record;
    const QString feed =
        SHARED::defines::common::configurationValue(QStringLiteral("productInfoUrl")).trimmed();
    if (feed.isEmpty())
        return nullptr;
    record = QSharedPointer<ProductInformation>::create(QUrl(feed));
    shared = record;
    return record;
}

ProductInformation::ProductInformation(const QUrl& feed, QObject* parent)
    : QObject(parent)
    , m_feed(feed)
    , m_network(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this)) {
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        m_overran = true;
        m_reply->abort();
    });
}

ProductInformation::~ProductInformation() {
    if (m_reply)
        m_reply->abort();
}

void ProductInformation::update(bool force) {
    if (m_status == Reading)
        return;
    if (!force && m_status == Read) {
        QTimer::singleShot(0, this, &ProductInformation::finished);
        return;
    }
    const QString scheme = m_feed.scheme().toLower();
    if (!m_feed.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_status = Reading;
        QTimer::singleShot(0, this, [this] {
            fail(tr("The product information address is not valid: ") + m_feed.toString());
        });
        return;
    }
    m_status = Reading;
    Platform::TlsDefaults::apply();
    QNetworkRequest request(m_feed);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network->get(request);
    m_answer = new Platform::BoundedReply(m_reply, MaxFeedSize, m_reply);
    m_overran = false;
    m_deadline->start(Platform::RequestTimeout::milliseconds(TransferTimeoutMs));
    connect(m_reply, &QNetworkReply::finished, this, &ProductInformation::onReplyFinished);
}

void ProductInformation::onReplyFinished() {
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    m_deadline->stop();
    m_answer->collect();
    if (m_overran) {
        fail(Platform::RequestTimeout::noAnswer(m_feed.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                                                m_deadline->interval()));
        return;
    }
    if (m_answer->exceeded()) {
        fail(tr("The product information is larger than %1")
                 .arg(Platform::BoundedReply::limitText(MaxFeedSize)));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    const QByteArray body = m_answer->body();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (!document.isObject()) {
        fail(tr("The product information is not a JSON object"));
        return;
    }
    const QJsonObject record = document.object();
    const QString version = record.value(QStringLiteral("version")).toString().trimmed();
    const QString url = record.value(QStringLiteral("downloadUrl")).toString().trimmed();
    if (QVersionNumber::fromString(version).isNull()) {
        fail(tr("The product information holds no version"));
        return;
    }
    if (!QUrl(url).isValid() || QUrl(url).scheme().isEmpty()) {
        fail(tr("The product information holds no download address"));
        return;
    }
    m_lastVersion = version;
    m_downloadUrl = url;
    m_errorMessage.clear();
    m_status = Read;
    emit finished();
}

void ProductInformation::fail(const QString& message) {
    m_status = Failed;
    m_errorMessage = message;
    emit finished();
}

} // namespace ZUN
