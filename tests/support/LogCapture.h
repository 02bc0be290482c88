#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Keeps every message the process logs while it lives, so that a test can show that a secret
// never reached the log.
class LogCapture {
public:
    LogCapture() {
        s_messages.clear();
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QString text() const { return s_messages.join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
