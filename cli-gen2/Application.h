#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/CommandGroupBase.h"

#include <QEventLoop>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace ZUN::CLI {

class UnixSignalHandler;

// One run of zunV2: dispatches the command line to the root group of the mode, collects the
// outcome the commands report and ends the run once. The first outcome decides: after an error
// the result stays the failure status (a later finished() prints no "Success."); after a success or
// an interrupt (SIGINT or SIGTERM) nothing else is printed. A signal that comes while a change is
// with the service, or once one was carried out, is held: the run goes on to its outcome, which
// gives the status (ChangeGate). The result is the process's exit status (ExitStatus.h). The
// concrete applications build the root group and the welcome.
class Application : public QObject {
    Q_OBJECT
public:
    Application(const QStringList& arguments, QObject* parent);
    ~Application() override;

    void init();
    void start();
    int result() const { return m_result; }
    // The exit status of a run that process() ended without starting anything.
    static int exitStatusOf(int processResult);

    virtual QString welcomeString() const;

    static int setupUnixSignalHandlers();
    // The database and TLS start-up steps (the TLS one runs at the first connection); the classic
    // program runs the same ones.
    static void initDatabase();
    static void initSsl();

signals:
    void finished();
    void waitComplete();

public slots:
    virtual void onStarted() = 0;
    void onCommandFinished(ZUN::CLI::CommandBase::ShowSuccess showSuccess = CommandBase::ShowSuccessYes);
    void onCommandError(const QString& message);
    void onCommandRefused(const QString& message);

protected:
    void checkAndProcess();
    void setRoot(const QSharedPointer<CommandGroupBase>& root) { m_root = root; }
    QSharedPointer<CommandGroupBase> root() const { return m_root; }

private:
    // Inserts the storage-type word of the account to edit; false when the list cannot be asked.
    bool findAccountType();
    // Prints the message and ends the run as failed; the first outcome of the run gives the status.
    void failRun(const QString& message, int status);
    // Running -> Failed (an error was printed; later errors still print) -> Over (nothing more).
    enum class RunState { Running, Failed, Over };
    void endRun(RunState next);
    void onInterrupted(int status);
    void applyHeldSignal();

    QStringList m_arguments;
    UnixSignalHandler* m_signalHandler = nullptr;
    QSharedPointer<CommandGroupBase> m_root;
    int m_result = 0;
    QEventLoop m_loop;
    RunState m_state = RunState::Running;
    // The status of a signal that waits for the outcome of a change; 0 when none does.
    int m_heldSignal = 0;
    // A held signal was let go after the answer to its change: no wait was cut short.
    bool m_answerBeforeSignal = false;
};

} // namespace ZUN::CLI
