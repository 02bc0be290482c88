/*
 * Collects key and value lines and turns them into one aligned text in two passes: the first finds
 * the longest key, the second writes the lines.
 */
#include "common/StructLog.h"

namespace ZUN::CLI::LogsHelpers {

void StructLog::appendValue(const QString& key, const QString& value, int indentation) {
    m_lines.append({QString(qMax(indentation, 0), QLatin1Char('\t')) + key, value});
}

QString StructLog::Serialize() const {
    if (m_lines.isEmpty())
        return QString();
    int width = 0;
    for (const auto& line : m_lines)
        width = qMax(width, line.first.size());
    // One extra blank parts the longest key from the colon: keys of 2 and 4 characters are both
    // padded to 5.
    ++width;
    const QString offset(qMax(m_tabOffset, 0), QLatin1Char('\t'));
    QString text;
    for (const auto& line : m_lines)
        text += offset + line.first.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(": ") +
                line.second + QStringLiteral("\r\n");
    return text;
}

} // namespace ZUN::CLI::LogsHelpers
