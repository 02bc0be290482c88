/*
 * Runs Azurite under node as a child process and sends it signed requests. start() launches it,
 * reads its output until a line names the port, and keeps that port and the choice of TLS in
 * members. createContainer() builds its URL from both, so it needs a start() that returned true.
 * The account and key given to the constructor serve both sides: the child gets them in its
 * environment, and the request is signed with them.
 */
#include "AzuriteServer.h"

#include "platform/cloud/providers/AzureBlobProvider.h"
#include "TestPaths.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslConfiguration>

namespace {

// Azurite needs a few seconds to load; a server that has not started by then never will.
constexpr int StartLimitMs = 120000;

// Resolved from the fixtures folder, so node_modules has to be its sibling.
QString azuriteMain() {
    return QDir(TestPaths::fixtures())
        .absoluteFilePath(QStringLiteral("../node_modules/azurite/dist/src/blob/main.js"));
}

} // namespace

AzuriteServer::AzuriteServer(const QString& account, const QString& key)
    : m_account(account)
    , m_key(key) {}

// Members go in reverse order of declaration, so m_process is destroyed before m_folder, the
// child's working directory.
AzuriteServer::~AzuriteServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        // Reaps a child that had to be killed; for one that has already ended it returns at once.
        m_process.waitForFinished(10000);
    }
}

bool AzuriteServer::start(const QString& certificatePath, const QString& keyPath) {
    if (!QFileInfo::exists(azuriteMain())) {
        m_problem = QStringLiteral("Azurite is not installed in tests/node_modules: run make deps");
        return false;
    }
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no temporary folder");
        return false;
    }
    // Port 0 lets the system pick a free port, so servers started side by side do not collide. The
    // real number is then known only from the server's output.
    QStringList arguments{azuriteMain(),
                          QStringLiteral("--blobHost"),
                          QStringLiteral("127.0.0.1"),
                          QStringLiteral("--blobPort"),
                          QStringLiteral("0"),
                          QStringLiteral("--inMemoryPersistence"),
                          QStringLiteral("--extentMemoryLimit"),
                          QStringLiteral("64"),
                          QStringLiteral("--disableTelemetry")};
    // The certificate path alone decides: a key path without it is ignored.
    m_tls = !certificatePath.isEmpty();
    if (m_tls)
        arguments << QStringLiteral("--cert") << certificatePath << QStringLiteral("--key") << keyPath;
    // Starting from the inherited environment keeps PATH, by which node is found. The account goes
    // in as name:key, so "demo" with key "abc" becomes "demo:abc".
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("AZURITE_ACCOUNTS"), m_account + QLatin1Char(':') + m_key);
    m_process.setProcessEnvironment(environment);
    m_process.setWorkingDirectory(m_folder.path());
    // With both channels merged, what node writes to stderr also ends up in the problem text.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("node"), arguments);
    // This only tells that node was launched; the loop below finds out whether the server listens.
    if (!m_process.waitForStarted(StartLimitMs)) {
        m_problem = QStringLiteral("node cannot be started: ") + m_process.errorString();
        return false;
    }
    const QRegularExpression listening(
        QStringLiteral("successfully listens on https?://127\\.0\\.0\\.1:(\\d+)"));
    // Output is collected because the awaited line may arrive in several pieces.
    QByteArray output;
    QDeadlineTimer deadline(StartLimitMs);
    while (!deadline.hasExpired() && m_process.state() == QProcess::Running) {
        // Waiting a second at most lets the loop look again at the deadline and the child's state
        // when nothing is printed.
        m_process.waitForReadyRead(1000);
        output += m_process.readAll();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_port = match.captured(1).toUShort();
            return true;
        }
    }
    output += m_process.readAll();
    m_problem = QStringLiteral("Azurite did not start: ") + QString::fromUtf8(output);
    return false;
}

bool AzuriteServer::createContainer(const QString& name) {
    using Platform::Cloud::AzureBlobProvider;
    QUrl url(QStringLiteral("%1://%2/%3/%4?restype=container")
                 .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"), endpoint(), m_account, name));
    // This one list is both signed and sent. A date formatted a second time could differ from the
    // signed one and spoil the signature. The C locale keeps day and month names English.
    const QList<QPair<QByteArray, QByteArray>> headers{
        {"x-ms-date",
         QLocale::c()
             .toString(QDateTime::currentDateTimeUtc(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
             .toLatin1()},
        {"x-ms-version", AzureBlobProvider::ApiVersion}};
    QNetworkRequest request(url);
    for (const auto& header : headers)
        request.setRawHeader(header.first, header.second);
    request.setRawHeader(
        "Authorization",
        AzureBlobProvider::authorization(m_account, m_key,
                                         AzureBlobProvider::stringToSign("PUT", m_account, url, headers)));
    if (m_tls) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        request.setSslConfiguration(ssl);
    }
    QNetworkAccessManager network;
    QNetworkReply* reply = network.sendCustomRequest(request, "PUT");
    // Turns the asynchronous request into a blocking call. The reply finishes only through the
    // event loop, so connecting after sending misses nothing.
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    // Without any HTTP answer the attribute is empty and becomes 0, which counts as refused. So
    // does the conflict reported for a container that already exists.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 201)
        qWarning() << "Azurite refused the container" << name << status << reply->readAll();
    delete reply;
    return status == 201;
}
