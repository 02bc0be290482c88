#include "S3rver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>

namespace {

const QString Script = QStringLiteral(ZUN_FIXTURES_DIR "/../node_modules/s3rver/bin/s3rver.js");
constexpr int StartTimeoutMs = 30000;

quint16 freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

S3rver::S3rver(const QStringList& buckets, bool tls) {
    if (!QFileInfo::exists(Script)) {
        m_error = QStringLiteral("s3rver is not installed (run make deps): ") + Script;
        return;
    }
    if (tls && !makeCertificate())
        return;
    m_port = freePort();
    QStringList arguments{Script,
                          QStringLiteral("-d"),
                          m_dir.filePath(QStringLiteral("data")),
                          QStringLiteral("-a"),
                          QStringLiteral("127.0.0.1"),
                          QStringLiteral("-p"),
                          QString::number(m_port),
                          QStringLiteral("--no-vhost-buckets")};
    if (tls)
        arguments << QStringLiteral("--key") << m_dir.filePath(QStringLiteral("key.pem"))
                  << QStringLiteral("--cert") << m_dir.filePath(QStringLiteral("cert.pem"));
    for (const QString& bucket : buckets)
        arguments << QStringLiteral("--configure-bucket") << bucket;
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(QStringLiteral("node"), arguments);
    QByteArray output;
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired() && m_process.state() != QProcess::NotRunning) {
        m_process.waitForReadyRead(200);
        output += m_process.readAll();
        if (output.contains("listening")) {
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
