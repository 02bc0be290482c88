#include "common/UnixSignalHandler.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ZUN::CLI {

int UnixSignalHandler::sighupFd[2] = {-1, -1};
int UnixSignalHandler::sigtermFd[2] = {-1, -1};
int UnixSignalHandler::sigintFd[2] = {-1, -1};

namespace {
// Runs in signal context: one write, and errno as the interrupted code left it.
void writeByte(int fd) {
    const int savedErrno = errno;
    const char byte = 1;
    const ssize_t written = ::write(fd, &byte, sizeof(byte));
    Q_UNUSED(written)
    errno = savedErrno;
}

void readByte(int fd) {
    char byte = 0;
    const ssize_t read = ::read(fd, &byte, sizeof(byte));
    Q_UNUSED(read)
}

// The pairs are opened once a process: a handler made again (a test or fuzz run in one process)
// takes the open pair, which the installed actions already write to. Close-on-exec: a program
// started from here (the diagnostic archive runs several) must not inherit the pairs.
void openPair(int (&pair)[2], const char* failure) {
    if (pair[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair))
        qFatal("%s", failure);
}

bool readable(int fd) {
    struct pollfd entry = {};
    entry.fd = fd;
    entry.events = POLLIN;
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

bool installAction(int signalNumber, void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return sigaction(signalNumber, &action, nullptr) == 0;
}
} // namespace

UnixSignalHandler::UnixSignalHandler(QObject* parent)
    : QObject(parent) {
    openPair(sighupFd, "Couldn't create HUP socketpair");
    openPair(sigtermFd, "Couldn't create TERM socketpair");
    openPair(sigintFd, "Couldn't create INT socketpair");

    m_hup = new QSocketNotifier(sighupFd[1], QSocketNotifier::Read, this);
    connect(m_hup, &QSocketNotifier::activated, this, &UnixSignalHandler::handleSigHup);
    m_term = new QSocketNotifier(sigtermFd[1], QSocketNotifier::Read, this);
    connect(m_term, &QSocketNotifier::activated, this, &UnixSignalHandler::handleSigTerm);
    m_int = new QSocketNotifier(sigintFd[1], QSocketNotifier::Read, this);
    connect(m_int, &QSocketNotifier::activated, this, &UnixSignalHandler::handleSigInt);
}

int UnixSignalHandler::install() {
    if (!installAction(SIGHUP, hupSignalHandler))
        return 1;
    if (!installAction(SIGTERM, termSignalHandler))
        return 2;
    if (!installAction(SIGINT, interruptSignalHandler))
        return 3;
    return 0;
}

void UnixSignalHandler::deliverPending() {
    if (readable(sigtermFd[1]))
        handleSigTerm();
    if (readable(sigintFd[1]))
        handleSigInt();
}

void UnixSignalHandler::hupSignalHandler(int) {
    writeByte(sighupFd[0]);
}

void UnixSignalHandler::termSignalHandler(int) {
    writeByte(sigtermFd[0]);
}

void UnixSignalHandler::interruptSignalHandler(int) {
    writeByte(sigintFd[0]);
}

void UnixSignalHandler::handleSigHup() {
    m_hup->setEnabled(false);
    readByte(sighupFd[1]);
    emit sigHup();
    m_hup->setEnabled(true);
}

void UnixSignalHandler::handleSigTerm() {
    m_term->setEnabled(false);
    readByte(sigtermFd[1]);
    emit sigTerm();
    m_term->setEnabled(true);
}

void UnixSignalHandler::handleSigInt() {
    m_int->setEnabled(false);
    readByte(sigintFd[1]);
    emit sigInt();
    m_int->setEnabled(true);
}

} // namespace ZUN::CLI
