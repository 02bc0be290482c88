#include "platform/plan/PlanType.h"

#include <QMap>

namespace ZUN::Info::Plan {

QString PlanType::toString() const {
    static const QMap<int, QString> types{
        {0, QStringLiteral("File")},
        {1, QStringLiteral("Disk Image")},
        {2, QStringLiteral("System Full File")},
    };
    static const QMap<int, QString> subtypes{
        {1, QStringLiteral("Backup")},
        {2, QStringLiteral("Restore")},
        {3, QStringLiteral("Sync")},
        {4, QStringLiteral("Purge")},
    };
    if (!types.contains(m_type) || !subtypes.contains(m_subtype))
        return QStringLiteral("Unknown");
    return types.value(m_type) + QLatin1Char(' ') + subtypes.value(m_subtype);
}

} // namespace ZUN::Info::Plan
