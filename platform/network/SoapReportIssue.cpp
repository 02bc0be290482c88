/*
 * Sends a problem report to a SOAP service and reads back a success flag and a case number. The
 * caller builds a SoapEngine, may replace its TLS and proxy settings through init_soap_ssl() and
 * InitSoapProxy(), and then makes the call, which blocks in a local event loop. envelope() turns
 * the request into XML, and readResponse() parses the body only after HTTP status 200. The engine
 * carries settings into the call and status, body and error text out of it, so the set-up
 * functions have to run first.
 */
#include "platform/network/SoapReportIssue.h"

#include "platform/core/KorDebug.h"
#include "platform/defines/AppPath.h"
#include "platform/network/BoundedReply.h"
#include "platform/network/RequestTimeout.h"
#include "platform/network/TlsDefaults.h"

#include <QDomDocument>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamWriter>

namespace {

const QString ServiceNamespace = QStringLiteral("urn:zun:support:report-issue");
// The longest the service may stay silent, nothing going up or coming back.
constexpr int SilenceTimeoutMs = 60000;
// The whole call may take this many times as long: the archive goes up as several MiB of Base64,
// perhaps over a slow line, but a service that answers a byte now and then cannot hold it for ever.
constexpr int CallsPerSilence = 10;
// The service answers a short envelope.
constexpr qint64 AnswerLimit = Platform::BoundedReply::MiB;

// SoapNoReply stands for status 0, which includes calls given up at a bound. SoapHttpError is any
// other status but 200. SoapFault is a 200 whose body readResponse() could not use, whether or not
// it holds a SOAP fault element.
enum { SoapOk = 0, SoapHttpError = 1, SoapFault = 2, SoapNoReply = 3 };

// The order matters: defaultConfiguration() returns a copy, so defaults applied after it would not
// reach the result.
QSslConfiguration currentTlsDefaults() {
    Platform::TlsDefaults::apply();
    return QSslConfiguration::defaultConfiguration();
}

// A null pointer and an empty string both end up as an empty element in the envelope.
QString text(const std::wstring* value) {
    return value ? QString::fromStdWString(*value) : QString();
}

// The literal prefixes SOAP-ENV and ns1 must be present in the engine's namespace table, or the
// envelope would use undeclared prefixes. The writer escapes markup characters, so a message
// containing "<" or "&" stays well formed.
QByteArray envelope(const Platform::SoapEngine& soap, const _ns1__SubmitNotRegistered5& request) {
    QByteArray body;
    QXmlStreamWriter xml(&body);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Envelope"));
    for (const auto& binding : soap.namespaces)
        xml.writeAttribute(QStringLiteral("xmlns:") + binding.first, binding.second);
    xml.writeStartElement(QStringLiteral("SOAP-ENV:Body"));
    xml.writeStartElement(QStringLiteral("ns1:SubmitNotRegistered5"));
    const QPair<QString, QString> fields[] = {
        {QStringLiteral("productAlias"), text(request.productAlias)},
        {QStringLiteral("buildVersion"), text(request.buildVersion)},
        {QStringLiteral("userName"), text(request.userName)},
        {QStringLiteral("email"), text(request.email)},
        {QStringLiteral("message"), text(request.message)},
        {QStringLiteral("registered"), request.registered ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("logArchive"), text(request.logArchive)},
        {QStringLiteral("hid"), text(request.hid)},
        {QStringLiteral("comment"), text(request.comment)},
    };
    for (const auto& field : fields)
        xml.writeTextElement(QStringLiteral("ns1:") + field.first, field.second);
    // Also closes the three elements still open: the operation, the Body and the Envelope.
    xml.writeEndDocument();
    return body;
}

// Searches direct children only and ignores their namespace, so caseId matches with or without a
// prefix. The result is a null element when nothing matches.
QDomElement child(const QDomElement& parent, const QString& localName) {
    for (QDomElement element = parent.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.localName() == localName)
            return element;
    }
    return QDomElement();
}

// Reads <SubmitNotRegistered5Response><success>..</success><caseId>..</caseId></...> of the
// service's namespace, whatever prefixes the answer uses.
bool readResponse(const QByteArray& body, _ns1__SubmitNotRegistered5Response& response) {
    QDomDocument document;
    // The second argument turns on namespace processing, which localName() and
    // elementsByTagNameNS() depend on.
    if (!document.setContent(body, true))
        return false;
    const QDomNodeList answers =
        document.elementsByTagNameNS(ServiceNamespace, QStringLiteral("SubmitNotRegistered5Response"));
    if (answers.isEmpty())
        return false;
    const QDomElement answer = answers.at(0).toElement();
    const QDomElement success = child(answer, QStringLiteral("success"));
    const QDomElement caseId = child(answer, QStringLiteral("caseId"));
    if (success.isNull())
        return false;
    const QString flag = success.text().trimmed();
    // XML Schema writes a true boolean as "true" or "1". Any other text means the report was not
    // accepted, but the answer still counts as readable.
    response.success = flag == QLatin1String("true") || flag == QLatin1String("1");
    bool ok = true;
    // A missing caseId gives 0 and leaves ok true. Text that is no integer, such as "12a", makes
    // the whole answer unreadable even though response.success is already set, so the return value
    // has to be checked first.
    response.caseId = caseId.isNull() ? 0 : caseId.text().trimmed().toInt(&ok);
    return ok;
}

} // namespace

namespace Platform {

// A new engine already has usable settings: Qt's default proxy and the TLS defaults in force at
// this moment.
SoapEngine::SoapEngine()
    : namespaces{
          {QStringLiteral("SOAP-ENV"), QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/")},
          {QStringLiteral("SOAP-ENC"), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/")},
          {QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")},
          {QStringLiteral("xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
          {QStringLiteral("ns1"), ServiceNamespace},
      }
    , proxy(QNetworkProxy::DefaultProxy)
    , ssl(currentTlsDefaults()) {}

} // namespace Platform

int soap_call___ns1__SubmitNotRegistered5(Platform::SoapEngine* soap, const char* endpoint,
                                          const char* action, _ns1__SubmitNotRegistered5* request,
                                          _ns1__SubmitNotRegistered5Response& response) {
    // Clears what an earlier call on the same engine left, so that no old status, body or error
    // passes for the result of this one.
    soap->status = 0;
    soap->receiveBuffer.clear();
    soap->transportError.clear();
    soap->bounded = false;
    response = _ns1__SubmitNotRegistered5Response();
    response.soap = soap;

    const QUrl url(QString::fromUtf8(endpoint));
    QNetworkRequest http(url);
    http.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    http.setRawHeader("SOAPAction", '"' + QByteArray(action) + '"');
    const int silenceMs = Platform::RequestTimeout::milliseconds(SilenceTimeoutMs);
    // This bound restarts whenever data moves, while the deadline below limits the whole call: 60
    // s and 600 s by default. Even the longest configurable bound, 86400 s, gives 864,000,000 ms
    // for the deadline, which fits an int.
    http.setTransferTimeout(silenceMs);
    if (url.scheme() == QLatin1String("https"))
        http.setSslConfiguration(soap->ssl);

    QNetworkAccessManager network;
    network.setProxy(soap->proxy);
    QNetworkReply* reply = network.post(http, envelope(*soap, *request));
    Platform::BoundedReply answer(reply, AnswerLimit);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(silenceMs * CallsPerSilence);
    if (!reply->isFinished())
        loop.exec();
    const bool overran = !reply->isFinished();
    if (overran)
        reply->abort();
    answer.collect();

    // Keeps user names, passwords and query values of the endpoint out of the messages built
    // below.
    const QString server = url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    soap->bounded = true;
    // The order of the tests matters. Aborting an overrun or oversized reply can also leave
    // OperationCanceledError, so those causes are ruled out before that error is read as the
    // silence timeout.
    if (overran)
        soap->transportError = QStringLiteral("The transfer to %1 did not end within %2 s.")
                                   .arg(server)
                                   .arg(silenceMs * CallsPerSilence / 1000.0);
    else if (answer.exceeded())
        soap->transportError = QStringLiteral("The answer of %1 is larger than %2.")
                                   .arg(server, Platform::BoundedReply::limitText(AnswerLimit));
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        soap->transportError = Platform::RequestTimeout::noAnswer(server, silenceMs);
    else
        soap->bounded = false;
    // A call stopped at a bound gets status 0 even if a 200 header had arrived, so its incomplete
    // body is not parsed as an answer.
    soap->status = soap->bounded ? 0 : reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    soap->receiveBuffer = answer.body();
    // Qt's own text is used only when no bound explains the missing status. An answered HTTP error
    // such as 500 leaves transportError empty.
    if (soap->status == 0 && !soap->bounded)
        soap->transportError = reply->errorString();
    delete reply;

    if (soap->status == 0) {
        KOR::KorDebug(QStringLiteral("ZUN")).error() << "Report issue call failed:" << soap->transportError;
        return SoapNoReply;
    }
    if (soap->status != 200)
        return SoapHttpError;
    return readResponse(soap->receiveBuffer, response) ? SoapOk : SoapFault;
}

namespace SHARED::SSL {
bool init_soap_ssl(Platform::SoapEngine* soap) {
    if (!QSslSocket::supportsSsl())
        return false;
    QSslConfiguration ssl = currentTlsDefaults();
    const QList<QSslCertificate> trusted =
        QSslCertificate::fromPath(ZUN::Defines::AppPath::to().trustedCertificate(), QSsl::Pem);
    // setCaCertificates() replaces the list, so the existing authorities are passed along with the
    // user's certificates.
    if (!trusted.isEmpty())
        ssl.setCaCertificates(ssl.caCertificates() + trusted);
    soap->ssl = ssl;
    soap->sslReady = true;
    return true;
}
} // namespace SHARED::SSL

namespace ZUN::defines {
void InitSoapProxy(Platform::SoapEngine* soap) {
    // Takes a copy, so a later change of the application proxy does not reach this engine.
    soap->proxy = QNetworkProxy::applicationProxy();
}
} // namespace ZUN::defines
