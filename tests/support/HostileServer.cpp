#include "HostileServer.h"
#include "TestPaths.h"

#include <QFile>

namespace {
// Making the certificates of the TLS modes runs openssl a few times.
constexpr int StartTimeoutMs = 60000;
} // namespace

HostileServer::HostileServer(const QString& mode)
    : m_mode(mode) {
    const QString script = TestPaths::fixtures() + QStringLiteral("/../hostile/hostile_server.py");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(TestPaths::python(), {script, QStringLiteral("--mode"), mode});
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_error = TestPaths::python() + QStringLiteral(" does not start: ") + m_process.errorString();
        return;
    }
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(StartTimeoutMs);
    const QList<QByteArray> words = m_process.readLine().trimmed().split(' ');
    if (words.size() != 4 || words.at(0) != "PORT") {
        m_error = QStringLiteral("the server did not start: ") +
                  QString::fromLocal8Bit(m_process.readAllStandardError());
        return;
    }
    m_port = words.at(1).toUShort();
    if (words.at(3) != "-") {
        QFile root(QString::fromLocal8Bit(words.at(3)));
        if (root.open(QIODevice::ReadOnly))
            m_root = root.readAll();
    }
}

HostileServer::~HostileServer() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString HostileServer::endpoint() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString HostileServer::url() const {
    return (m_mode.startsWith(QLatin1String("tls-")) ? QStringLiteral("https://")
                                                     : QStringLiteral("http://")) +
           endpoint();
}
