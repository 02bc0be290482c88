#pragma once

#include "StateSnapshot.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The items of a configuration import file, each stored or refused on its own: every setting and
// product setting ("the setting X"), the proxy ("the proxy settings"), each account ("the account
// NAME") and each plan ("the plan NAME"); and a state split into the parts that belong to each of
// them, so that a judge can hold every part to the item's own outcome.
class ImportItems {
public:
    // One part of a state: the item it belongs to (empty for what belongs to none) and its
    // normalised content.
    struct Part {
        QString item;
        QByteArray content;
    };
    // The parts of a state by label: the item and where the part lies ("the plan Docs:
    // plans/{id}.zun"), or for what belongs to no item the entry's own name.
    using Parts = QMap<QString, Part>;

    // Where the state keeps the highest place in the order of the plans, and the notifications.
    static const QString PlanOrder;
    static const QString Notifications;

    explicit ImportItems(const QString& importFile);

    // An empty string when the file was read; otherwise why not.
    QString failure() const { return m_failure; }
    bool holds(const QString& item) const { return m_items.contains(item); }
    // The plans' items and their ids as the file gives them.
    QMap<QString, QString> planIds() const { return m_planIds; }

    Parts split(const StateSnapshot& state) const;

private:
    void read(const QString& importFile);
    void takeMembers(Parts& parts, const QString& entry, const QStringList& keys) const;
    void takeAccounts(Parts& parts) const;
    void takePlans(Parts& parts, const StateSnapshot& state) const;
    void takePlanRecords(Parts& parts, const StateSnapshot& state) const;
    void takeListLines(Parts& parts) const;

    QString m_failure;
    QStringList m_items;
    QStringList m_settings;
    QStringList m_productSettings;
    bool m_hasProxy = false;
    QStringList m_accounts;
    QMap<QString, QString> m_planIds;
};
