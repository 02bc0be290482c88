#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace ZUN::CLI::LogsHelpers {

// The lines of the diagnostic summary: keys and values, rendered with every key padded to the
// width of the longest one so that all values of the record line up.
class StructLog {
public:
    StructLog() = default;

    void setTabOffset(int offset) { m_tabOffset = offset; }
    // The key is stored behind `indentation` tab characters; a tab counts as one character of width.
    void appendValue(const QString& key, const QString& value, int indentation);
    // Each line: the tab offset's tabs, the key padded with blanks, ": ", the value and CR LF.
    QString Serialize() const;

    QList<QPair<QString, QString>> lines() const { return m_lines; }

private:
    QList<QPair<QString, QString>> m_lines;
    int m_tabOffset = 0;
};

} // namespace ZUN::CLI::LogsHelpers
