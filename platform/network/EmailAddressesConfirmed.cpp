#include "platform/network/EmailAddressesConfirmed.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/SharedDefines.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace ZUN::SOAP {

bool EmailAddressesConfirmed::isAllowed(const QString& userName, const QString& emails) {
    m_status = 0;
    const QUrl url(SHARED::defines::common::configurationValue(QStringLiteral("emailConfirmUrl")));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setTransferTimeout(TimeoutMs);
    QNetworkAccessManager network;
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("userName"), userName}, {QStringLiteral("emails"), emails}})
            .toJson(QJsonDocument::Compact);
    QNetworkReply* reply = network.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->readAll();
    if (m_status == 0)
        KOR::KorDebug(QStringLiteral("ZUN")).warning()
            << "E-mail confirmation call failed:" << reply->errorString();
    reply->deleteLater();
    return m_status == 200 &&
           QJsonDocument::fromJson(answer).object().value(QStringLiteral("allowed")).toBool();
}

} // namespace ZUN::SOAP
