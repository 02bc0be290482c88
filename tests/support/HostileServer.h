#pragma once

#include <QProcess>
#include <QString>

// The misbehaving storage server of tests/hostile/hostile_server.py on 127.0.0.1 at a free port,
// in one mode (see the script for the modes and the protocols it speaks). It ends with this object.
// A server that cannot start leaves isRunning() false and says why in errorText().
class HostileServer {
public:
    explicit HostileServer(const QString& mode);
    ~HostileServer();
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    QString errorText() const { return m_error; }
    // "127.0.0.1:port"
    QString endpoint() const;
    // "http://127.0.0.1:port", or https:// in the TLS modes.
    QString url() const;
    // The PEM text of the root that issued the certificate of the TLS modes tls-name and
    // tls-expired, for the client to trust; empty in the other modes.
    QByteArray trustedRoot() const { return m_root; }

private:
    QProcess m_process;
    QString m_mode;
    quint16 m_port = 0;
    QByteArray m_root;
    QString m_error;
};
