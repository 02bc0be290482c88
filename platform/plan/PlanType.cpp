/*
 * Names a plan's kind by looking up its type and subtype, joined into one number, in a table built
 * on first use.
 */
#include "platform/plan/PlanType.h"

#include <QMap>

namespace ZUN::Info::Plan {

QString PlanType::toString() const {
    // Made once: a list of many plans names the type of each.
    static const QMap<int, QString> names = [] {
        const QMap<int, QString> types{
            {0, QStringLiteral("File")},
            {1, QStringLiteral("Disk Image")},
            {2, QStringLiteral("System Full File")},
        };
        const QMap<int, QString> subtypes{
            {1, QStringLiteral("Backup")},
            {2, QStringLiteral("Restore")},
            {3, QStringLiteral("Sync")},
            {4, QStringLiteral("Purge")},
        };
        QMap<int, QString> all;
        for (auto type = types.begin(); type != types.end(); ++type) {
            // The key is type * 16 + subtype, so disk image (1) and restore (2) give 18, "Disk
            // Image Restore".
            for (auto subtype = subtypes.begin(); subtype != subtypes.end(); ++subtype)
                all.insert(type.key() * 16 + subtype.key(),
                           type.value() + QLatin1Char(' ') + subtype.value());
        }
        return all;
    }();
    // This check must come before the lookup, because numbers out of range can hit another pair's
    // key: type 0 with subtype 17 would also give 17, "Disk Image Backup".
    if (m_type < 0 || m_type > 2 || m_subtype < 1 || m_subtype > 4)
        return QStringLiteral("Unknown");
    return names.value(m_type * 16 + m_subtype);
}

} // namespace ZUN::Info::Plan
