/*
 * Stores "k/n" only when the whole value is valid: "2/4" keeps rows 2, 6, 10 and so on, while
 * "4/4" is refused. The range check also rules out n = 0, by which keeps() would divide.
 */
#include "TestShard.h"

#include <QStringList>

bool TestShard::read(const char* variable) {
    m_index = 0;
    m_count = 1;
    if (!qEnvironmentVariableIsSet(variable))
        return true;
    const QStringList parts = qEnvironmentVariable(variable).split(QLatin1Char('/'));
    if (parts.size() != 2)
        return false;
    bool indexRead = false;
    bool countRead = false;
    const int index = parts.at(0).toInt(&indexRead);
    const int count = parts.at(1).toInt(&countRead);
    if (!indexRead || !countRead || index < 0 || index >= count)
        return false;
    m_index = index;
    m_count = count;
    return true;
}
