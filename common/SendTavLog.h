#pragma once

#include <QObject>
#include <QString>

namespace ZUN::CLI {

// Hands the diagnostic archive to the backup service, which submits it to the managing service,
// and keeps the outcome. exec() sends; finished() follows once the outcome is known (not while the
// service asks to send again later).
class SendTavLog : public QObject {
    Q_OBJECT
public:
    SendTavLog(const QString& mail, const QString& message, const QString& logPath,
               QObject* parent = nullptr);
    ~SendTavLog() override;

    // False when the request could not be sent: the reason is printed and no finished() follows.
    bool exec();
    bool sendLogResult() const { return m_sendResult; }
    // Meaningful when sendLogResult() is true.
    quint64 supportCaseId() const { return m_supportCaseId; }

signals:
    void finished();

private slots:
    void onSendTavLogResult();

private:
    void resend();

    QString m_mail;
    QString m_message;
    QString m_logPath;
    bool m_sendResult = false;
    quint64 m_supportCaseId = 0;
};

} // namespace ZUN::CLI
