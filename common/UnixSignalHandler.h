#pragma once

#include <QObject>

class QSocketNotifier;

namespace ZUN::CLI {

// Turns SIGHUP, SIGTERM and SIGINT into Qt signals delivered on the main thread inside the event
// loop (also inside nested loops). A signal handler may do almost nothing safely, so each one only
// writes one byte to its own socket pair; a read notifier on the other end emits the Qt signal.
// Both programs use it: create the object before installing the actions, so the socket pairs exist
// before the first signal can arrive. The pairs are close-on-exec: child processes do not get them.
class UnixSignalHandler : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalHandler(QObject* parent = nullptr);

    // Installs the three actions (SA_RESTART, empty mask). Returns 0, or 1, 2, 3 for the first of
    // SIGHUP, SIGTERM, SIGINT that could not be installed; that signal keeps its default then.
    static int install();

    // Delivers now a SIGTERM or SIGINT that has arrived but whose notifier has not run yet, so a
    // caller about to begin something that must not be cut short can first let the signal decide.
    void deliverPending();

    static void hupSignalHandler(int);
    static void termSignalHandler(int);
    static void interruptSignalHandler(int);

signals:
    void sigHup();
    void sigTerm();
    void sigInt();

public slots:
    void handleSigHup();
    void handleSigTerm();
    void handleSigInt();

private:
    // Element 0 is written in signal context, element 1 read on the main thread. The pairs are
    // opened by the first handler and stay open until the process ends: a late signal must never
    // write to a reused descriptor, and a handler made again shares them.
    static int sighupFd[2];
    static int sigtermFd[2];
    static int sigintFd[2];

    QSocketNotifier* m_hup = nullptr;
    QSocketNotifier* m_term = nullptr;
    QSocketNotifier* m_int = nullptr;
};

} // namespace ZUN::CLI
