/*
 * Posts a user name and an address list as JSON, then blocks in a local event loop until the reply
 * finishes or a deadline fires. The return value carries the service's decision, while m_status
 * lets a caller tell an answered refusal from a call without a usable answer.
 */
#include "platform/network/EmailAddressesConfirmed.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"
#include "platform/network/BoundedReply.h"
#include "platform/network/RequestTimeout.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace ZUN::SOAP {

bool EmailAddressesConfirmed::isAllowed(const QString& userName, const QString& emails) {
    m_status = 0;
    const QUrl url(SHARED::defines::common::configurationValue(QStringLiteral("emailConfirmUrl")));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkAccessManager network;
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("userName"), userName}, {QStringLiteral("emails"), emails}})
            .toJson(QJsonDocument::Compact);
    QNetworkReply* reply = network.post(request, body);
    // The answer is one small JSON object.
    Platform::BoundedReply answer(reply, Platform::BoundedReply::MiB);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(Platform::RequestTimeout::milliseconds(TimeoutMs));
    // A reply that has already finished will not emit the signal again, so waiting for it would
    // last until the deadline.
    if (!reply->isFinished())
        loop.exec();
    const bool overran = !reply->isFinished();
    if (overran)
        reply->abort();
    // This last portion can itself pass the limit, so it has to be taken before exceeded() is
    // tested.
    answer.collect();
    m_status =
        overran || answer.exceeded() ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_status == 0)
        KOR::KorDebug(QStringLiteral("ZUN")).warning()
            << "E-mail confirmation call failed:" << reply->errorString();
    reply->deleteLater();
    // Malformed JSON and a missing or non-boolean member both read as false, so only an explicit
    // true allows the list.
    return m_status == 200 &&
           QJsonDocument::fromJson(answer.body()).object().value(QStringLiteral("allowed")).toBool();
}

} // namespace ZUN::SOAP
