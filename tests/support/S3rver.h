#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// s3rver, the S3 emulator from the npm registry (tests/package.json, installed by `make deps`), on
// 127.0.0.1 at a free port, with its data in a folder of its own. It knows one account, access key
// "S3RVER" with secret "S3RVER"; it checks Version 2 signatures fully and of Version 4 signatures
// the access key. With tls, it serves HTTPS with a self-signed certificate for 127.0.0.1 made for
// this run. A server that cannot start leaves isRunning() false and says why in errorText().
class S3rver {
public:
    static constexpr const char* AccessKey = "S3RVER";
    static constexpr const char* SecretKey = "S3RVER";

    explicit S3rver(const QStringList& buckets, bool tls = false);
    ~S3rver();

    bool isRunning() const { return m_running; }
    QString errorText() const { return m_error; }
    quint16 port() const { return m_port; }
    // "127.0.0.1:port"
    QString endpoint() const;
    // The PEM text of the server's certificate (tls only).
    QByteArray certificate() const { return m_certificate; }

private:
    bool makeCertificate();

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_running = false;
    QString m_error;
    QByteArray m_certificate;
};
