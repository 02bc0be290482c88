#include "platform/core/KorDebug.h"

#include <cstdio>

namespace KOR {

LogLine::LogLine(LogManager::Level level, const QString& category)
    : m_level(level)
    , m_category(category)
    , m_stream(&m_text) {}

LogLine::LogLine(LogLine&& other) noexcept
    : m_level(other.m_level)
    , m_category(other.m_category)
    , m_text(other.m_text)
    , m_stream(&m_text)
    , m_space(other.m_space) {
    m_stream.seek(m_text.size());
    other.m_moved = true;
}

LogLine::~LogLine() {
    if (m_moved)
        return;
    m_stream.flush();
    LogManager::instance()->write(m_level, m_category, m_text);
}

// The words one space apart. Built here rather than by QStringList::join: the log line of every
// command's start is the only use of it in a short command, and the join alone would keep one
// more block of Qt's code resident.
LogLine& LogLine::operator<<(const QStringList& list) {
    QString words;
    for (int i = 0; i < list.size(); ++i) {
        if (i > 0)
            words += QLatin1Char(' ');
        words += list.at(i);
    }
    return *this << words;
}

LogLine& LogLine::operator<<(bool value) {
    return *this << QLatin1String(value ? "true" : "false");
}

KorDebug::KorDebug(const QString& category)
    : m_category(category) {}

KorDebug::~KorDebug() {
    if (m_category.isEmpty())
        console().flush();
}

QTextStream& KorDebug::output() {
    return console();
}

QTextStream& KorDebug::console() {
    static QTextStream stream(stdout, QIODevice::WriteOnly);
    return stream;
}

} // namespace KOR
