#include "S3rver.h"
#include "TestPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Script = TestPaths::fixtures() + QStringLiteral("/../support/s3-verifying-server.js");
// What the server needs from tests/node_modules.
const QStringList Modules{TestPaths::fixtures() + QStringLiteral("/../node_modules/s3rver/package.json"),
                          TestPaths::fixtures() +
                              QStringLiteral("/../node_modules/@smithy/signature-v4/package.json")};
constexpr int StartTimeoutMs = 30000;

} // namespace

S3rver::S3rver(const QStringList& buckets, bool tls, int pageSize, const QString& secretKey) {
    for (const QString& module : Modules) {
        if (!QFileInfo::exists(module)) {
            m_error = QStringLiteral("A test server is not installed (run make deps): ") + module;
            return;
        }
    }
    if (tls && !makeCertificate())
        return;
    QStringList arguments{Script, QStringLiteral("--directory"), m_dir.filePath(QStringLiteral("data")),
                          QStringLiteral("--secret"), secretKey};
    if (tls)
        arguments << QStringLiteral("--key") << m_dir.filePath(QStringLiteral("key.pem"))
                  << QStringLiteral("--cert") << m_dir.filePath(QStringLiteral("cert.pem"));
    if (pageSize > 0)
        arguments << QStringLiteral("--page-size") << QString::number(pageSize);
    for (const QString& bucket : buckets)
        arguments << QStringLiteral("--bucket") << bucket;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("node"), arguments);
    // The server takes a port of its own choosing and names it: "listening on 127.0.0.1:PORT".
    const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)\n"));
    QByteArray output;
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        output += m_process.readAll();
        const QRegularExpressionMatch match = listening.match(QString::fromUtf8(output));
        if (match.hasMatch()) {
            m_port = match.captured(1).toUShort();
            m_running = true;
            return;
        }
    }
    m_error = QStringLiteral("s3rver did not start: ") + QString::fromUtf8(output + m_process.readAll());
}

S3rver::~S3rver() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
}

QString S3rver::endpoint() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

bool S3rver::makeCertificate() {
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                   m_dir.filePath(QStringLiteral("key.pem")), QStringLiteral("-out"),
                   m_dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error =
            QStringLiteral("openssl could not make a certificate: ") + QString::fromUtf8(openssl.readAll());
        return false;
    }
    QFile file(m_dir.filePath(QStringLiteral("cert.pem")));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    m_certificate = file.readAll();
    return true;
}
