#include "platform/cloud/HttpExchange.h"

#include "platform/network/BoundedReply.h"
#include "platform/network/PeerTrust.h"
#include "platform/network/RequestTimeout.h"
#include "platform/network/TlsDefaults.h"

#include <QBuffer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QSslError>
#include <QTimer>

namespace Platform::Cloud {

namespace {

// The reply ended without a complete answer: the connection was refused, broke or timed out, the
// TLS handshake failed or the answer could not be read. An HTTP error status is an answer (Qt
// reports some of them among its protocol errors, 400 as an invalid operation).
bool isTransportError(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError) ||
           error == QNetworkReply::ProtocolFailure;
}

QString serverOf(const QNetworkRequest& request) {
    return request.url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// Why a reply ended without a complete answer, as the failure says it; what is wrong with the
// peer's certificate (another name, out of its dates) follows, a line each.
QString transportFailure(QNetworkReply* reply, const QString& server,
                         const QStringList& certificateProblems) {
    if (reply->error() == QNetworkReply::SslHandshakeFailedError && !certificateProblems.isEmpty())
        return reply->errorString() + QLatin1Char('\n') + certificateProblems.join(QLatin1Char('\n'));
    // The status line came, the body did not.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 0)
        return QStringLiteral("The connection to %1 ended before the whole answer came: %2.")
            .arg(server, reply->errorString());
    return reply->errorString();
}

} // namespace

QByteArray HttpResponse::header(const QByteArray& name) const {
    const QByteArray wanted = name.toLower();
    for (const auto& pair : headers) {
        if (pair.first.toLower() == wanted)
            return pair.second;
    }
    return QByteArray();
}

HttpResponse HttpExchange::send(QNetworkRequest request, const QByteArray& verb, const QByteArray& body,
                                int timeoutMs, qint64 answerLimit) {
    Platform::TlsDefaults::apply();
    if (timeoutMs < 0)
        timeoutMs = Platform::RequestTimeout::milliseconds(DefaultTimeoutMs);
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
    Platform::BoundedReply answer(reply, answerLimit);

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
        response.errorText = Platform::RequestTimeout::noAnswer(serverOf(request), timeoutMs);
        delete reply;
        return response;
    }
    answer.collect();
    response.networkError = reply->error();
    if (answer.exceeded()) {
        response.errorText = QStringLiteral("The storage's answer is larger than %1.")
                                 .arg(Platform::BoundedReply::limitText(answerLimit));
    } else if (isTransportError(response.networkError) && !response.untrusted) {
        response.errorText = transportFailure(reply, serverOf(request), response.certificateProblems);
    } else if (answer.cutShort()) {
        response.networkError = QNetworkReply::RemoteHostClosedError;
        response.errorText = QStringLiteral("The connection to %1 ended before the whole answer came: "
                                            "Connection closed.")
                                 .arg(serverOf(request));
    } else {
        response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        response.body = answer.body();
        response.headers = reply->rawHeaderPairs();
        if (response.status == 0) {
            response.errorText = reply->errorString();
            for (const QString& problem : qAsConst(response.certificateProblems))
                response.errorText += QLatin1Char('\n') + problem;
        }
    }
    if (response.chain.isEmpty())
        response.chain = reply->sslConfiguration().peerCertificateChain();
    delete reply;
    return response;
}

} // namespace Platform::Cloud
