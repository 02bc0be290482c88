#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QSharedPointer>
#include <QString>

namespace Platform {
struct Outcome;
class AnswerRecord;
} // namespace Platform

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
    // Asks the back end for the reply's data as a record where it has one (answer()); set before
    // exec() by a caller that reads the record.
    void setTakesRecord(bool takes) { m_takesRecord = takes; }

    bool isComplite() const { return m_complite; }
    bool isError() const { return m_error; }

    // The reply envelope, with the data of an answer record written into it at the first call.
    QJsonDocument reply() const;
    // The reply's data as the record the back end handed over, when it did and the record is of
    // this type: a reader of it need not ask reply() for the data.
    template <typename Record> QSharedPointer<const Record> answer() const {
        return m_answer.dynamicCast<const Record>();
    }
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
    mutable QJsonDocument m_reply;
    // The data of the reply as a record, until reply() writes it into m_reply.
    mutable QSharedPointer<const Platform::AnswerRecord> m_answer;
    mutable bool m_answerWritten = false;
    bool m_sent = false;
    bool m_takesRecord = false;
};

} // namespace ZUN::Common::Communication
