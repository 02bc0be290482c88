/*
 * Works out what each part of the state should hold after a partly failed import and lists the
 * parts that differ. The refusals printed by the run decide the yardstick: a part of a refused
 * item is held to the state before, and other parts to the clean run. The order of the plans and
 * the notifications mix both, so their expected content is computed from the two states and the
 * refused plans. Without a refusal in the output, the snapshots are compared whole and nothing is
 * split.
 */
#include "ImportJudge.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

#include <algorithm>

namespace {

using Parts = ImportItems::Parts;

// The lines by which an import names what it refused, and the item each names.
const QList<QPair<QRegularExpression, QString>>& refusalLines() {
    // The plan's name is matched as short as possible, so a reason that itself contains "cannot be
    // stored: " does not become part of the name. An account that already exists counts as
    // refused, since the import leaves it as it was.
    static const QList<QPair<QRegularExpression, QString>> lines{
        {QRegularExpression(QStringLiteral("^The setting (.+) cannot be stored$")),
         QStringLiteral("the setting %1")},
        {QRegularExpression(QStringLiteral("^The setting (.+) is not known here$")),
         QStringLiteral("the setting %1")},
        {QRegularExpression(QStringLiteral("^The proxy settings cannot be stored$")),
         QStringLiteral("the proxy settings")},
        {QRegularExpression(QStringLiteral("^The account (.+) cannot be stored$")),
         QStringLiteral("the account %1")},
        {QRegularExpression(QStringLiteral("^An account named (.+) already exists$")),
         QStringLiteral("the account %1")},
        {QRegularExpression(QStringLiteral("^The plan (.+?) cannot be stored: .+$")),
         QStringLiteral("the plan %1")}};
    return lines;
}

// A part may exist in only one of the states, for instance a file left behind by the failed run,
// so each is asked in turn for the owner.
QString item(const QString& label, const Parts& before, const Parts& clean, const Parts& after) {
    for (const Parts* parts : {&before, &clean, &after}) {
        if (parts->contains(label))
            return parts->value(label).item;
    }
    return QString();
}

// How the part `label` of `after` differs from `expected`; empty when it does not. An absent part
// reads as an empty one.
QString difference(const Parts& after, const QString& label, const QByteArray& expected) {
    const QByteArray actual = after.value(label).content;
    if (actual == expected)
        return QString();
    // The two are known to differ here, so an empty expectation means that the run left something.
    if (expected.isEmpty())
        return QStringLiteral("left behind");
    if (actual.isEmpty())
        return QStringLiteral("missing");
    return StateSnapshot::firstDifference(actual, expected);
}

} // namespace

QSet<QString> ImportJudge::refusedItems(const QString& output, QStringList* strangers) const {
    QSet<QString> refused;
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        for (const auto& [pattern, form] : refusalLines()) {
            const QRegularExpressionMatch match = pattern.match(line.trimmed());
            if (!match.hasMatch())
                continue;
            const QString named = form.arg(match.captured(1));
            // An unknown name is reported and still counted as refused. The set is then not empty,
            // so differences goes on to judge item by item and the report keeps this line.
            if (!m_items.holds(named))
                strangers->append(
                    QStringLiteral("the output names %1, which the import file does not hold").arg(named));
            refused.insert(named);
            break;
        }
    }
    return refused;
}

// The highest place moves on by one for each plan the import added, that is, each one stored
// that had no record before.
QByteArray ImportJudge::expectedOrder(const Parts& before, const Parts& clean,
                                      const QSet<QString>& refused) const {
    // A state without the member counts from 0, as empty text converts to 0.
    qint64 order = before.value(ImportItems::PlanOrder).content.toLongLong();
    const QMap<QString, QString> plans = m_items.planIds();
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        const QString record = it.key() + QStringLiteral(": its record in service/state.json");
        // With 4 before and three plans in the file, one refused and one that already had a
        // record, only the third counts and 5 is expected. A plan without a record after the clean
        // run adds nothing.
        if (!refused.contains(it.key()) && !before.contains(record) && clean.contains(record))
            ++order;
    }
    return QByteArray::number(order);
}

// Those before, then those the clean run added, without the ones about a refused plan.
QByteArray ImportJudge::expectedNotifications(const StateSnapshot& before, const Parts& beforeParts,
                                              const Parts& clean, const QSet<QString>& refused) const {
    QStringList refusedIds;
    const QMap<QString, QString> plans = m_items.planIds();
    for (auto it = plans.constBegin(); it != plans.constEnd(); ++it) {
        // The ids are normalised because the notification lines they are searched for in have been
        // normalised too.
        if (refused.contains(it.key()))
            refusedIds.append(QString::fromUtf8(before.normalised(it.value().toUtf8())));
    }
    const QByteArray earlier = beforeParts.value(ImportItems::Notifications).content;
    QByteArray expected = earlier;
    // This relies on notifications being appended: the clean run's text starts with the earlier
    // text, and what follows its length is new.
    const QByteArray added = clean.value(ImportItems::Notifications).content.mid(earlier.size());
    for (const QByteArray& line : added.split('\n')) {
        const bool aboutRefused = std::any_of(refusedIds.begin(), refusedIds.end(),
                                              [&](const QString& id) { return line.contains(id.toUtf8()); });
        // The split yields an empty piece after the last newline, which must not become a line of
        // its own.
        if (!line.isEmpty() && !aboutRefused)
            expected += line + '\n';
    }
    return expected;
}

QStringList ImportJudge::differences(const QString& output, const StateSnapshot& before,
                                     const StateSnapshot& clean, const StateSnapshot& after) const {
    QStringList lines;
    const QSet<QString> refused = refusedItems(output, &lines);
    // No line can be lost by returning here, since a name is added to the set whenever a line is
    // added for it.
    if (refused.isEmpty())
        return after.differences(before);
    const Parts beforeParts = m_items.split(before);
    const Parts cleanParts = m_items.split(clean);
    const Parts afterParts = m_items.split(after);
    // Labels from all three states are needed: one found only after the run shows what was left
    // behind, and one found only in the clean run shows what is missing.
    QStringList labels = beforeParts.keys() + cleanParts.keys() + afterParts.keys();
    labels.removeDuplicates();
    labels.sort();
    for (const QString& label : labels) {
        const QString owner = item(label, beforeParts, cleanParts, afterParts);
        const bool named = refused.contains(owner);
        // Parts without an owner fall to the clean run, as a refused name is never empty. If a new
        // account is named refused but its file is there, the expectation is empty and the part
        // reads as left behind.
        const Parts& source = named ? beforeParts : cleanParts;
        QByteArray expected = source.value(label).content;
        QString rule = named             ? QStringLiteral("named refused, so as it was before")
                       : owner.isEmpty() ? QStringLiteral("belongs to no item, so as the clean run left it")
                                         : QStringLiteral("not named, so as the clean run left it");
        // These two replace the expectation chosen above, because a single refused plan changes
        // them although they belong to no item.
        if (label == ImportItems::PlanOrder) {
            expected = expectedOrder(beforeParts, cleanParts, refused);
            rule = QStringLiteral("moves with the new plans stored");
        } else if (label == ImportItems::Notifications) {
            expected = expectedNotifications(before, beforeParts, cleanParts, refused);
            rule = QStringLiteral("those before and those of the plans stored");
        }
        const QString how = difference(afterParts, label, expected);
        if (!how.isEmpty())
            lines.append(QStringLiteral("%1 (%2): %3").arg(label, rule, how));
    }
    return lines;
}
