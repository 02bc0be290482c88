#pragma once

#include "platform/cloud/ProviderResult.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace KOR::Cloud {

// One operation of the cloud library on one account configuration. The caller connects
// finished(), calls start(), waits in its own event loop, calls remove() and then reads the result.
// finished() is always delivered from the event loop, never inside start().
class IOperation : public QObject {
    Q_OBJECT

public:
    enum State { Created = 0, Running = 1, Finished = 3 };

    ~IOperation() override;

    // Queues the run; a second start is ignored.
    void start();
    // Lets go of the manager's hold on the operation; the caller's pointer stays valid.
    void remove();

    // The run reached its end (with or without an error).
    bool isComplite() const { return m_state == Finished; }
    bool isError() const { return m_result.isError(); }
    int errorCode() const { return m_result.code; }
    QString errorMessage() const { return m_result.message; }
    int state() const { return m_state; }
    QString type() const { return m_type; }
    // The configuration the operation ran with; "Endpoint" names the server the provider reached.
    QMap<QString, QVariant> cloudConfig() const { return m_config; }
    // The chain the server offered when its certificate was not trusted (error code 5).
    QList<QSslCertificate> peerCertificateChain() const { return m_result.peerChain; }
    // What else is wrong with the server's certificate, one sentence each (a name that does not
    // match the host, dates it is not valid at).
    QStringList certificateProblems() const { return m_result.certificateProblems; }

signals:
    void finished();

protected:
    IOperation(const QString& type, const QMap<QString, QVariant>& config);

    // Runs the operation's provider call; an operation of a type no provider serves fails.
    virtual Platform::Cloud::ProviderResult run(const QMap<QString, QVariant>& config) = 0;
    const Platform::Cloud::ProviderResult& result() const { return m_result; }

private:
    void execute();

    QString m_type;
    QMap<QString, QVariant> m_config;
    State m_state = Created;
    Platform::Cloud::ProviderResult m_result;
};

} // namespace KOR::Cloud
