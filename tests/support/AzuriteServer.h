#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Azurite's Blob service (from tests/node_modules, installed by `make deps`) on 127.0.0.1 at a
// port it picks itself, with one storage account. It checks every request's Shared Key signature
// as Azure does. With a certificate and key it serves HTTPS only.
class AzuriteServer {
public:
    AzuriteServer(const QString& account, const QString& key);
    ~AzuriteServer();
    AzuriteServer(const AzuriteServer&) = delete;
    AzuriteServer& operator=(const AzuriteServer&) = delete;

    // Starts the server and waits until it listens; false with problem() when it cannot.
    bool start(const QString& certificatePath = QString(), const QString& keyPath = QString());
    QString problem() const { return m_problem; }
    // "127.0.0.1:PORT", the endpoint of an Azure Stack account.
    QString endpoint() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // Creates a container through the service itself; false when the service refused.
    bool createContainer(const QString& name);

private:
    QString m_account;
    QString m_key;
    bool m_tls = false;
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_problem;
};
