#include "SshServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Sshd = QStringLiteral("/usr/sbin/sshd");
constexpr int StepTimeoutMs = 60000;
// useradd and userdel fail while another process holds the lock of the user database (another
// test making its own user); they are tried again a bounded number of times.
constexpr int UserDatabaseTries = 50;

QString randomText(int length) {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return text;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's home must be reachable by the user, which a test's private TMPDIR (mode 0700) is not:
// the server's folder lives in the system's temporary folder.
QString folderTemplate() {
    return QStringLiteral("/tmp/zun-sshd-XXXXXX");
}

} // namespace

SshServer::SshServer()
    : m_folder(folderTemplate()) {
    m_running = start();
}

SshServer::~SshServer() {
    stopDaemon();
    if (m_userMade) {
        for (int i = 0; i < UserDatabaseTries; ++i) {
            if (run(QStringLiteral("userdel"), {QStringLiteral("-f"), m_user}))
                break;
            QThread::msleep(100);
        }
    }
}

bool SshServer::start() {
    if (geteuid() != 0) {
        m_error = QStringLiteral("sshd with a throwaway user needs root, as on CI");
        return false;
    }
    if (!QFile::exists(Sshd)) {
        m_error = Sshd + QStringLiteral(" is missing: run make deps (openssh-server)");
        return false;
    }
    if (!m_folder.isValid()) {
        m_error = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return false;
    }
    if (::chmod(QFile::encodeName(m_folder.path()).constData(), 0755) != 0) {
        m_error = QStringLiteral("the server's folder cannot be opened to its user");
        return false;
    }
    if (!makeKey(QStringLiteral("user_key")) || !makeKey(QStringLiteral("other_key")) ||
        !makeKey(QStringLiteral("host_key")) || !makeUser() || !makeHome())
        return false;
    // sshd reads the authorised keys as the user; StrictModes is off in the configuration, so the
    // file's owner does not matter, only that the user can read it.
    if (!QFile::copy(m_folder.filePath(QStringLiteral("user_key.pub")),
                     m_folder.filePath(QStringLiteral("authorized_keys")))) {
        m_error = QStringLiteral("authorized_keys cannot be written");
        return false;
    }
    QFile::setPermissions(m_folder.filePath(QStringLiteral("authorized_keys")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    // sshd refuses to start without its privilege separation folder, which the system's service
    // set-up makes and a container may lack.
    if (!QDir().mkpath(QStringLiteral("/run/sshd"))) {
        m_error = QStringLiteral("/run/sshd cannot be made");
        return false;
    }
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        m_error = QStringLiteral("no free port");
        return false;
    }
    m_port = probe.serverPort();
    probe.close();
    return writeConfig() && startDaemon();
}

bool SshServer::run(const QString& program, const QStringList& arguments, const QByteArray& input,
                    QByteArray* output) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(StepTimeoutMs)) {
        m_error = program + QStringLiteral(" cannot be started: ") + process.errorString();
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    const bool ended = process.waitForFinished(StepTimeoutMs);
    const QByteArray printed = process.readAllStandardOutput();
    if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error =
            program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    if (output)
        *output = printed;
    return true;
}

bool SshServer::makeKey(const QString& name) {
    const QString path = m_folder.filePath(name);
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    // ssh-keygen writes the private key with mode 0600, which sshd requires of a host key.
    return run(QStringLiteral("ssh-keygen"),
               {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                QString(), QStringLiteral("-C"), name, QStringLiteral("-f"), path});
}

bool SshServer::makeUser() {
    m_user = QStringLiteral("zunsftp") + randomText(8);
    m_password = QStringLiteral("Pw-") + randomText(16);
    QByteArray hash;
    if (!run(QStringLiteral("openssl"),
             {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-stdin")},
             m_password.toUtf8() + '\n', &hash))
        return false;
    const QStringList arguments{QStringLiteral("-M"),
                                QStringLiteral("-d"),
                                m_folder.filePath(QStringLiteral("home")),
                                QStringLiteral("-s"),
                                QStringLiteral("/bin/sh"),
                                QStringLiteral("-p"),
                                QString::fromLatin1(hash.trimmed()),
                                m_user};
    for (int i = 0; i < UserDatabaseTries && !m_userMade; ++i) {
        m_userMade = run(QStringLiteral("useradd"), arguments);
        if (!m_userMade)
            QThread::msleep(100);
    }
    return m_userMade;
}

bool SshServer::makeHome() {
    const QString home = m_folder.filePath(QStringLiteral("home"));
    if (!QDir().mkpath(home + QStringLiteral("/backups/nightly"))) {
        m_error = QStringLiteral("the user's home cannot be made");
        return false;
    }
    QFile(home + QStringLiteral("/backups/notes.txt")).open(QIODevice::WriteOnly);
    const passwd* entry = ::getpwnam(m_user.toLatin1().constData());
    if (!entry) {
        m_error = QStringLiteral("the new user is unknown to the system");
        return false;
    }
    for (const QString& path :
         {home, home + QStringLiteral("/backups"), home + QStringLiteral("/backups/nightly"),
          home + QStringLiteral("/backups/notes.txt")}) {
        if (::chown(QFile::encodeName(path).constData(), entry->pw_uid, entry->pw_gid) != 0) {
            m_error = QStringLiteral("the user's home cannot be given to the user");
            return false;
        }
    }
    return true;
}

bool SshServer::writeConfig() {
    QFile config(m_folder.filePath(QStringLiteral("sshd_config")));
    if (!config.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("sshd_config cannot be written");
        return false;
    }
    config.write(QStringLiteral("ListenAddress 127.0.0.1\n"
                                "Port %1\n"
                                "HostKey %2\n"
                                "PidFile none\n"
                                "AuthorizedKeysFile %3\n"
                                "StrictModes no\n"
                                "UsePAM no\n"
                                "PermitRootLogin no\n"
                                "PasswordAuthentication yes\n"
                                "KbdInteractiveAuthentication no\n"
                                "PubkeyAuthentication yes\n"
                                "AllowUsers %4\n"
                                "Subsystem sftp internal-sftp\n"
                                "LogLevel INFO\n")
                     .arg(m_port)
                     .arg(m_folder.filePath(QStringLiteral("host_key")),
                          m_folder.filePath(QStringLiteral("authorized_keys")), m_user)
                     .toUtf8());
    return true;
}

bool SshServer::startDaemon() {
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.start(Sshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                          m_folder.filePath(QStringLiteral("sshd_config"))});
    if (!m_daemon.waitForStarted(StepTimeoutMs)) {
        m_error = QStringLiteral("sshd cannot be started: ") + m_daemon.errorString();
        return false;
    }
    // sshd says when it listens; anything else it says before it ends tells why it did not.
    QByteArray output;
    const QDeadlineTimer deadline(StepTimeoutMs);
    while (!deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning) {
        m_daemon.waitForReadyRead(200);
        output += m_daemon.readAll();
        if (output.contains("Server listening on"))
            return true;
    }
    m_error = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(output + m_daemon.readAll());
    return false;
}

void SshServer::stopDaemon() {
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(10000)) {
        m_daemon.kill();
        m_daemon.waitForFinished(10000);
    }
}

bool SshServer::restartWithNewHostKey() {
    stopDaemon();
    m_running = makeKey(QStringLiteral("host_key")) && startDaemon();
    return m_running;
}

QByteArray SshServer::privateKey() const {
    return readAll(privateKeyFile());
}

QString SshServer::privateKeyFile() const {
    return m_folder.filePath(QStringLiteral("user_key"));
}

QByteArray SshServer::otherPrivateKey() const {
    return readAll(m_folder.filePath(QStringLiteral("other_key")));
}

QString SshServer::folder() const {
    return m_folder.filePath(QStringLiteral("home/backups"));
}

QString SshServer::hostKeyFingerprint() const {
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                  m_folder.filePath(QStringLiteral("host_key.pub"))});
    if (!keygen.waitForFinished(StepTimeoutMs) || keygen.exitCode() != 0)
        return QString();
    // "256 SHA256:... comment (ED25519)"
    return QString::fromLatin1(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
}
