#pragma once

#include <QFile>
#include <QMutex>
#include <QString>

namespace KOR {

// The maker's log manager: lines go to one file per program prefix in the log folder and never to
// the console, so that what a user sees on stdout is only what the commands print. A file that
// reaches its size limit becomes "{prefix}.log.1" (replacing the one before) and a new file
// starts, so the logs of a program take at most twice the limit.
class LogManager {
public:
    static constexpr qint64 DefaultMaxFileSize = 4 * 1024 * 1024;

    enum Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Critical = 4 };

    static LogManager* instance() {
        static LogManager manager;
        return &manager;
    }

    void setVerbose(bool verbose) { m_verbose = verbose; }
    void setAppPrefix(const QString& prefix) { m_prefix = prefix; }
    void setOutToFile(bool toFile) { m_toFile = toFile; }
    void setOutToStream(bool toStream) { m_toStream = toStream; }
    void setDebug(bool debug) { m_debug = debug; }
    void setRawOutput(bool raw) { m_raw = raw; }
    void setCrashHandler(bool crashHandler) { m_crashHandler = crashHandler; }
    void setLogPath(const QString& path) { m_path = path; }
    void setLogLevel(int level) { m_level = level; }
    // 0 lets the file grow without a limit.
    void setMaxFileSize(qint64 bytes) { m_maxFileSize = bytes; }
    // Opens the program's file in the log folder, making the folder (and missing parents) when
    // needed; false when it cannot be opened.
    bool init();
    // Makes the folder and every missing parent for the user alone (0700), whatever the umask:
    // log lines tell what the user backs up, from where and to where.
    static bool makeFolder(const QString& path);

    QString logFilePath() const;
    // Writes one line when the level passes the filter; a manager that was never initialised
    // drops the line.
    void write(Level level, const QString& category, const QString& text);
    // The local time a line starts with, to the millisecond, as Qt::ISODateWithMs writes it
    // (2024-05-01T12:30:45.123). Made with the C library's time functions: a run that logs a line
    // or two does not bring in Qt's date and calendar code and tables for it.
    static QString timestamp(qint64 msecsSinceEpoch);

private:
    LogManager() = default;
    void rotate();

    QMutex m_mutex;
    QFile m_file;
    QString m_prefix;
    QString m_path;
    int m_level = Info;
    qint64 m_maxFileSize = DefaultMaxFileSize;
    bool m_verbose = false;
    bool m_toFile = true;
    bool m_toStream = false;
    bool m_debug = false;
    bool m_raw = false;
    bool m_crashHandler = false;
};

} // namespace KOR
