/*
 * Settles on one state folder the first time AppPath::to() is called and keeps the answer for the
 * life of the process. The constructor picks the path, makes it absolute, creates it with
 * makeFolder() and tries a real write with checkWritable(). A step that fails leaves its sentence
 * in m_problem and nothing is thrown, so callers have to ask problem() before they rely on the
 * paths.
 */
#include "platform/defines/AppPath.h"

#include "platform/core/HomeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ZUN::Defines {

namespace {
QString systemError(int number) {
    return QString::fromLocal8Bit(std::strerror(number));
}

// Makes the folder and every missing parent, private; the reason when one cannot be made.
QString makeFolder(const QString& path) {
    // Expects an absolute path: the pieces are joined again from "/", so "a/b" would be made as
    // "/a" and "/a/b".
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        // mkdir() gives EEXIST for a plain file too, so stat() decides; it follows links, so a
        // link to a folder passes.
        if (::mkdir(native.constData(), 0700) == 0 || errno == EEXIST) {
            struct stat info {};
            if (::stat(native.constData(), &info) != 0)
                return systemError(errno);
            if (!S_ISDIR(info.st_mode))
                return systemError(ENOTDIR);
            continue;
        }
        return systemError(errno);
    }
    return QString();
}

// Creates and removes one file: the kernel's answer, not the permission bits, says whether the
// folder takes writes (root passes every bit, a read-only mount or /proc still refuses).
QString checkWritable(const QString& path) {
    // mkstemp() replaces the six X in place, so afterwards this buffer holds the real name that
    // unlink() needs.
    QByteArray probe = QFile::encodeName(path + QStringLiteral("/.write-check-XXXXXX"));
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return systemError(errno);
    ::close(fd);
    ::unlink(probe.constData());
    return QString();
}
} // namespace

AppPath::AppPath() {
    m_root = qEnvironmentVariable("ZUN_HOME");
    // A variable that is set but empty counts as unset.
    if (m_root.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) {
            const QString home = Platform::homeFolder();
            if (home.isEmpty()) {
                m_problem = QStringLiteral("No state folder: neither ZUN_HOME nor a home folder is known.");
                return;
            }
            data = home + QStringLiteral("/.local/share");
        }
        m_root = data + QStringLiteral("/zunData");
    }
    m_root = QDir::cleanPath(QDir(m_root).absolutePath());
    // Asked before makeFolder(), since afterwards the folder exists either way. Only a new folder
    // has its mode set below, where a umask may have taken bits from mkdir's 0700; one that was
    // there keeps its permissions.
    const bool existed = QDir(m_root).exists();
    QString reason = makeFolder(m_root);
    if (!reason.isEmpty()) {
        m_problem = QStringLiteral("The state folder %1 cannot be made: %2.").arg(m_root, reason);
        return;
    }
    if (!existed)
        QFile::setPermissions(m_root,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    reason = checkWritable(m_root);
    if (!reason.isEmpty())
        m_problem = QStringLiteral("The state folder %1 cannot be written: %2.").arg(m_root, reason);
}

const AppPath& AppPath::to() {
    static const AppPath paths;
    return paths;
}

} // namespace ZUN::Defines
