#include "common/ConsoleAnswer.h"

#include <QTextStream>

#include <cstdio>

namespace ZUN::CLI {

QString ConsoleAnswer::readWord() {
    QTextStream input(stdin, QIODevice::ReadOnly);
    QString word;
    input >> word;
    return word;
}

bool ConsoleAnswer::isYes(const QString& answer) {
    const QString lower = answer.toLower();
    return lower == QLatin1String("yes") || lower == QLatin1String("y");
}

} // namespace ZUN::CLI
