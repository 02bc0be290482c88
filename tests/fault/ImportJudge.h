#pragma once

#include "ImportItems.h"
#include "StateSnapshot.h"

#include <QSet>
#include <QString>
#include <QStringList>

// Judges an import that ended with the failure status item by item: the import stores or refuses
// each item of its file on its own and names every one it refused, one a line ("The setting X
// cannot be stored", "The plan NAME cannot be stored: REASON", ...). The run agrees with its
// report when every item it names is as it was before, every other item is as the clean run left
// it, and so is everything that belongs to no item, bar what moves with the plans stored: the
// state's highest place in the order of the plans and the notifications, which hold exactly those
// of the plans stored. An output that names no item reports the import refused as a whole: then
// the state must be as it was before.
class ImportJudge {
public:
    explicit ImportJudge(const QString& importFile)
        : m_items(importFile) {}

    QString failure() const { return m_items.failure(); }
    // One line for each part that is not as the output says, naming its item; none when the run
    // agrees with its report.
    QStringList differences(const QString& output, const StateSnapshot& before, const StateSnapshot& clean,
                            const StateSnapshot& after) const;

private:
    QSet<QString> refusedItems(const QString& output, QStringList* strangers) const;
    QByteArray expectedOrder(const ImportItems::Parts& before, const ImportItems::Parts& clean,
                             const QSet<QString>& refused) const;
    QByteArray expectedNotifications(const StateSnapshot& before, const ImportItems::Parts& beforeParts,
                                     const ImportItems::Parts& clean, const QSet<QString>& refused) const;

    ImportItems m_items;
};
