/*
 * Appends log lines to one file and renames that file once it is full. The set-up values must be
 * in place before init(), which makes the folder and opens the file; until then write() drops its
 * lines. init() and write() take the same mutex, and write() calls rotate() while still holding
 * it, so rotate() must not log or lock.
 */
#include "platform/core/LogManager.h"

#include <QDir>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>

namespace KOR {

namespace {
const char* levelName(LogManager::Level level) {
    switch (level) {
    case LogManager::Debug:
        return "DEBUG";
    case LogManager::Info:
        return "INFO";
    case LogManager::Warning:
        return "WARNING";
    case LogManager::Error:
        return "ERROR";
    case LogManager::Critical:
        return "CRITICAL";
    }
    return "?";
}

qint64 nowMsecs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

bool LogManager::makeFolder(const QString& path) {
    const QStringList parts =
        QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString made;
    for (const QString& part : parts) {
        made += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(made);
        if (::mkdir(native.constData(), 0700) == 0) {
            // The umask may take bits from the mode given to mkdir(); chmod() sets it in full. A
            // folder that existed before keeps its mode.
            if (::chmod(native.constData(), 0700) != 0)
                return false;
            continue;
        }
        struct stat info {};
        // An existing folder will do, also through a link; errno is tested first because stat()
        // may overwrite it.
        if (errno != EEXIST || ::stat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            return false;
    }
    return true;
}

bool LogManager::init() {
    QMutexLocker lock(&m_mutex);
    if (!m_toFile || m_path.isEmpty() || m_prefix.isEmpty())
        return false;
    // From here on a failure leaves the file closed, and write() then drops its lines.
    m_file.close();
    if (!makeFolder(m_path))
        return false;
    m_file.setFileName(QDir(m_path).filePath(m_prefix + QStringLiteral(".log")));
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

QString LogManager::timestamp(qint64 msecsSinceEpoch) {
    // 1500 ms gives second 1 here and .500 below. localtime_r() need not read the time zone
    // itself, hence tzset().
    const time_t seconds = time_t(msecsSinceEpoch / 1000);
    ::tzset();
    tm local{};
    ::localtime_r(&seconds, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  int(msecsSinceEpoch % 1000));
    return QString::fromLatin1(text);
}

QString LogManager::logFilePath() const {
    return m_file.fileName();
}

void LogManager::write(Level level, const QString& category, const QString& text) {
    // With the level at Warning and the debug switch on, Debug lines pass while Info lines are
    // still dropped.
    if (level < m_level && !(m_debug && level == Debug))
        return;
    QMutexLocker lock(&m_mutex);
    if (!m_file.isOpen())
        return;
    QString line;
    if (m_raw) {
        line = text;
    } else {
        // The texts go in at one pass, so a "%1" within the message stays as it is.
        line = QStringLiteral("%1 [%2] %3 %4: %5")
                   .arg(timestamp(nowMsecs()),
                        QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16),
                        QLatin1String(levelName(level)), category, text);
    }
    m_file.write(line.toUtf8());
    m_file.write("\n");
    m_file.flush();
    if (m_maxFileSize > 0 && m_file.size() >= m_maxFileSize)
        rotate();
}

// Runs of the program side by side share the file: only the run whose file still has the name
// renames it; the others find a new file there and carry on in it.
void LogManager::rotate() {
    const QString path = m_file.fileName();
    struct stat named {};
    struct stat open {};
    // The same device and inode mean that the name still leads to the open file. Otherwise another
    // run has renamed it, and a second rename would put the new file over the full one.
    if (::stat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(m_file.handle(), &open) == 0 &&
        named.st_dev == open.st_dev && named.st_ino == open.st_ino)
        std::rename(QFile::encodeName(path).constData(),
                    QFile::encodeName(path + QStringLiteral(".1")).constData());
    m_file.close();
    m_file.setFileName(path);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

} // namespace KOR
