#pragma once

#include <QString>
#include <QTextStream>

#include "platform/core/LogManager.h"

namespace KOR {

// One log line in the making: collects what is streamed into it and hands it to the log manager
// when it goes out of scope.
class LogLine {
public:
    LogLine(LogManager::Level level, const QString& category);
    LogLine(LogLine&& other) noexcept;
    LogLine(const LogLine&) = delete;
    LogLine& operator=(const LogLine&) = delete;
    ~LogLine();

    template <typename T> LogLine& operator<<(const T& value) {
        if (!m_stream.string()->isEmpty() && m_space)
            m_stream << ' ';
        m_stream << value;
        return *this;
    }
    LogLine& operator<<(const QStringList& list);
    LogLine& operator<<(bool value);
    LogLine& nospace() {
        m_space = false;
        return *this;
    }

private:
    LogManager::Level m_level;
    QString m_category;
    QString m_text;
    QTextStream m_stream;
    bool m_space = true;
    bool m_moved = false;
};

// The maker's debug facility. With the empty category `output()` is the console (stdout), flushed
// when the object goes away so prompts show before the program reads an answer; with a category
// the level functions write log lines under it.
class KorDebug {
public:
    explicit KorDebug(const QString& category = QString());
    ~KorDebug();

    QTextStream& output();

    LogLine debug() const { return LogLine(LogManager::Debug, m_category); }
    LogLine info() const { return LogLine(LogManager::Info, m_category); }
    LogLine warning() const { return LogLine(LogManager::Warning, m_category); }
    LogLine error() const { return LogLine(LogManager::Error, m_category); }
    LogLine critical() const { return LogLine(LogManager::Critical, m_category); }

    static QTextStream& console();

private:
    QString m_category;
};

} // namespace KOR
