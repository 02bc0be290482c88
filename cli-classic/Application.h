#pragma once

#include <QObject>
#include <QStringList>

namespace ZUN::CLI {
class UnixSignalHandler;
}

namespace Cli {

using UnixSignalHandler = ZUN::CLI::UnixSignalHandler;

// One run of zun: prepares the process, then runs exactly one command of the mode's table and
// ends. A command does its waiting before it returns. SIGINT and SIGTERM end the run at the next
// turn of the event loop, also inside a command's wait, unless a change is with the service or was
// carried out: the command then prints its outcome, which gives the status (ChangeGate). SIGHUP is
// ignored.
class Application : public QObject {
    Q_OBJECT
public:
    Application(const QStringList& arguments, QObject* parent);
    ~Application() override;

    void init();
    void start();
    // The process's exit status (common/ExitStatus.h): an interrupt that ended the run, then an unknown
    // command word, then a failure the command printed, else success.
    int result() const;

signals:
    void finished();

public slots:
    void onStarted();

private:
    void onInterrupted(int status);
    void applyHeldSignal();

    QStringList m_arguments;
    UnixSignalHandler* m_signalHandler;
    // The signal that ended the run, and one that waits for the outcome of a change; 0 when none.
    int m_interrupted = 0;
    int m_heldSignal = 0;
    // A held signal was let go after the answer to its change: no wait was cut short.
    bool m_answerBeforeSignal = false;
    bool m_unknownCommand = false;
};

// The product name and " Command Line Interface started\n".
QString welcome_string();

} // namespace Cli
