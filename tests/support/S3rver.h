#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// s3rver, the S3 emulator from the npm registry (tests/package.json, installed by `make deps`), on
// 127.0.0.1 at a free port, with its data in a folder of its own, behind a server that checks every
// request's signature as S3 does (tests/support/s3-verifying-server.js): Version 4 with the AWS SDK's
// signer, Version 2 with the documented string to sign. It knows one account, access key "S3RVER"
// with the secret given, and the region "us-east-1". The bucket listing comes in pages when a request
// asks for them. With pageSize set, the account stands for one whose bucket quota was raised: pages
// hold at most pageSize buckets, and a listing that does not ask for pages is refused, as Amazon S3
// refuses it for such an account. With tls, it serves HTTPS with a self-signed certificate for
// 127.0.0.1 made for this run. A server that cannot start leaves isRunning() false and says why in
// errorText().
class S3rver {
public:
    static constexpr const char* AccessKey = "S3RVER";
    static constexpr const char* SecretKey = "S3RVER";

    explicit S3rver(const QStringList& buckets, bool tls = false, int pageSize = 0,
                    const QString& secretKey = QString::fromLatin1(SecretKey));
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
