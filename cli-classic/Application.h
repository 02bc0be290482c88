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
// turn of the event loop, also inside a command's wait; SIGHUP is ignored.
class Application : public QObject {
    Q_OBJECT
public:
    Application(const QStringList& arguments, QObject* parent);
    ~Application() override;

    void init();
    void start();
    // The process's exit status (common/ExitStatus.h): an interrupt, then an unknown command word,
    // then a failure the command printed, else success.
    int result() const;

signals:
    void finished();

public slots:
    void onStarted();

private:
    void onInterrupted(int status);

    QStringList m_arguments;
    UnixSignalHandler* m_signalHandler;
    int m_interrupted = 0;
    bool m_unknownCommand = false;
};

// The product name and " Command Line Interface started\n".
QString welcome_string();

} // namespace Cli
