#include "platform/cloud/HttpExchange.h"

#include "platform/network/PeerTrust.h"
#include "platform/network/TlsDefaults.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QSslError>
#include <QTimer>

namespace Platform::Cloud {

QByteArray HttpResponse::header(const QByteArray& name) const {
    const QByteArray wanted = name.toLower();
    for (const auto& pair : headers) {
        if (pair.first.toLower() == wanted)
            return pair.second;
    }
    return QByteArray();
}

HttpResponse HttpExchange::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                int timeoutMs) {
    Platform::TlsDefaults::apply();
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The configuration of the request is taken when it is made: it must follow the defaults
    // that apply() just brought up to date.
    if (request.url().scheme() == QLatin1String("https"))
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());

    QNetworkAccessManager network;
    QBuffer upload;
    upload.setData(body);
    upload.open(QIODevice::ReadOnly);
    QNetworkReply* reply = network.sendCustomRequest(request, verb, &upload);

    HttpResponse response;
    QObject::connect(
        reply, &QNetworkReply::sslErrors, reply, [&response, reply](const QList<QSslError>& errors) {
            const PeerVerdict verdict =
                PeerTrust::judge(errors, reply->sslConfiguration().peerCertificate(), reply->url().host());
            if (!verdict.forgiven.isEmpty())
                reply->ignoreSslErrors(verdict.forgiven);
            response.untrusted = verdict.untrusted;
            response.certificateProblems = verdict.problems;
            response.chain = reply->sslConfiguration().peerCertificateChain();
        });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec();

    if (!reply->isFinished()) {
        reply->abort();
        response.networkError = QNetworkReply::TimeoutError;
        response.errorText = QStringLiteral("No answer from %1 within %2 s.")
                                 .arg(request.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery))
                                 .arg(timeoutMs / 1000.0);
        delete reply;
        return response;
    }
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.body = reply->readAll();
    response.headers = reply->rawHeaderPairs();
    response.networkError = reply->error();
    if (response.status == 0) {
        response.errorText = reply->errorString();
        for (const QString& problem : qAsConst(response.certificateProblems))
            response.errorText += QLatin1Char('\n') + problem;
    }
    if (response.chain.isEmpty())
        response.chain = reply->sslConfiguration().peerCertificateChain();
    delete reply;
    return response;
}

} // namespace Platform::Cloud
