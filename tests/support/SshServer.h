#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// OpenSSH's sshd (Debian openssh-server) on 127.0.0.1 at a free port, with a host key made for the
// run, serving SFTP to one throwaway system user made for the run and removed at the end (the
// tests run as root, as CI does). The user signs in with a password or with a key pair made for
// the run; a second key pair is not authorised. The user's home holds the folder "backups" with
// the sub-folder "nightly". A server that cannot start leaves isRunning() false and says why in
// errorText().
class SshServer {
public:
    SshServer();
    ~SshServer();
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;

    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }
    // Stops sshd and starts it again on the same port with a new host key.
    bool restartWithNewHostKey();

    quint16 port() const { return m_port; }
    QString user() const { return m_user; }
    QString password() const { return m_password; }
    // The authorised private key, its file, and a private key the server does not know.
    QByteArray privateKey() const;
    QString privateKeyFile() const;
    QByteArray otherPrivateKey() const;
    // The folder "backups" of the user's home, as an absolute path on the server.
    QString folder() const;
    // The "SHA256:..." fingerprint of the host key sshd serves now.
    QString hostKeyFingerprint() const;

private:
    bool start();
    bool run(const QString& program, const QStringList& arguments, const QByteArray& input = QByteArray(),
             QByteArray* output = nullptr);
    bool makeKey(const QString& name);
    bool makeUser();
    bool makeHome();
    bool writeConfig();
    bool startDaemon();
    void stopDaemon();

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_user;
    QString m_password;
    quint16 m_port = 0;
    bool m_userMade = false;
    bool m_running = false;
    QString m_error;
};
