#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMultiHash>
#include <QString>
#include <QUuid>

namespace Platform {

// The display names of the stored accounts, read once, for the rule that no two accounts share
// one. The holder of the accounts' lock checks each account it stores against them and tells them
// each account it stored, so that an import of many accounts reads the folder once.
class AccountNames {
public:
    AccountNames();

    // Whether an account other than `id` is named `name`.
    bool takenByOther(const QString& name, const QUuid& id) const;
    // The record just written to its file, in place of the one the file held.
    void stored(const QJsonObject& record);

private:
    struct Entry {
        QString name;
        QUuid id;
    };
    void add(const QString& fileName, const QJsonObject& record);

    QHash<QString, Entry> m_byFile;
    QMultiHash<QString, QUuid> m_idsByName;
};

} // namespace Platform
