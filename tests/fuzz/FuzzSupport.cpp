/*
 * Sets up the process a fuzz target runs in and ends it when a check fails. prepare comes first,
 * because it returns the home folder that copyFixture fills and sets the variables that platform
 * code reads. Setup errors go through fail, too, so a target never runs half prepared.
 */
#include "FuzzSupport.h"

#include "platform/service/Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Fuzz {

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

QString prepare(int* argc, char*** argv, bool withApplication) {
    // Static, so the folder lasts until the process ends.
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail("cannot make a temporary folder");
    qputenv("ZUN_HOME", folder.path().toUtf8() + "/home");
    qputenv("TMPDIR", folder.path().toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    Platform::Service::install();
    // Never deleted: it serves every input. It keeps a reference to argc, which must outlive it.
    if (withApplication)
        new QCoreApplication(*argc, *argv);
    return folder.path() + QStringLiteral("/home");
}

void copyFixture(const QString& name, const QString& home) {
    const QString from = QStringLiteral(ZUN_FIXTURES_DIR "/") + name;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The rest of the path keeps its leading slash, so home needs none. QFile::copy does not
        // overwrite, so an existing target ends the run.
        const QString target = home + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            fail("cannot copy a fixture", target.toUtf8());
    }
}

void isolateNetwork() {
    // The second form gains the needed rights through a new user namespace. The kernel refuses
    // that to a multithreaded process, so call this before threads start.
    if (unshare(CLONE_NEWNET) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        fail("cannot leave the network (run as root, or allow user namespaces)");
    // The new namespace's loopback starts down; the stand-in's local servers need it.
    const int sock = socket(AF_INET, SOCK_DGRAM, 0);
    ifreq request;
    std::memset(&request, 0, sizeof request);
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    if (sock < 0 || ioctl(sock, SIOCGIFFLAGS, &request) != 0)
        fail("cannot read the loopback interface");
    // Adds to the flags just read, so the others stay set.
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP | IFF_RUNNING);
    if (ioctl(sock, SIOCSIFFLAGS, &request) != 0)
        fail("cannot bring the loopback interface up");
    close(sock);
}

void fail(const char* what, const QByteArray& detail) {
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.constData());
    std::fflush(stderr);
    // Aborting is what libFuzzer records as a crash; a plain return would lose the input.
    std::abort();
}

} // namespace Fuzz
