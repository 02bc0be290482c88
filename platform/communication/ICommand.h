#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace Platform {
struct Outcome;
}

namespace ZUN::Common::Communication {

// A classic, named request to the backup service. The caller takes request(), adds its parameters
// under "params", hands it back with setRequest() and calls exec(); exactly one of complite(),
// error() or timeout() follows from the event loop, never from inside exec(). A change that the
// ChangeGate keeps back (the run is ending) is not sent, and then nothing follows.
class ICommand : public QObject {
    Q_OBJECT
public:
    ICommand(const QString& name, const QJsonDocument& request, QObject* parent = nullptr);
    ~ICommand() override;

    QString name() const { return m_name; }
    QJsonDocument request() const { return m_request; }
    void setRequest(const QJsonDocument& request) { m_request = request; }
    void exec();

    bool isComplite() const { return m_complite; }
    bool isError() const { return m_error; }

    QJsonDocument reply() const { return m_reply; }
    bool isReplyError() const;
    QString replyErrorString() const;

signals:
    void complite();
    void error();
    void timeout();

private:
    Platform::Outcome send() const;
    // Takes the answer in, then tells it through the signal of its kind.
    void deliver(const Platform::Outcome& outcome);

    bool m_complite = false;
    bool m_error = false;
    QString m_name;
    QJsonDocument m_request;
    QJsonDocument m_reply;
    bool m_sent = false;
};

} // namespace ZUN::Common::Communication
