#include "HelpMarks.h"

#include <QRegularExpression>
#include <QStringList>

QMap<QString, QString> helpDefaults(const QString& help) {
    // An option starts its line after a tab or two spaces; a description line that starts with an
    // option name is further in.
    static const QRegularExpression start(QStringLiteral("^(?:\\t| {2})-"));
    QStringList entries;
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        if (start.match(line).hasMatch())
            entries.append(line);
        else if (!entries.isEmpty())
            entries.last() += QLatin1Char(' ') + line.trimmed();
    }
    static const QRegularExpression mark(
        QStringLiteral("^\\s+(-{1,2}[\\w-]+)(?:,\\s*--[\\w-]+)?.*?\"?([\\w-]+)\"?\\s*\\(default"));
    QMap<QString, QString> marks;
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = mark.match(entry);
        if (match.hasMatch())
            marks.insert(match.captured(1), match.captured(2));
    }
    return marks;
}
