#pragma once

#include <QJsonObject>
#include <QUuid>

namespace Platform {

// What each storage account's repository holds, as the service keeps it in its state
// (service/state.json, "repositories" by account id):
//   {"bunches": [{<Bunch>, "generations": [{<Generation>, "restorePoints": [{<RestorePoint>,
//     "FileCount", "FileSize", "Files": [{"Path", "Size", "Modified"}], "FilesTruncated"}]}]}]}
// The Bunch, Generation and RestorePoint members are the records' own JSON forms. Plan runs add
// to it; the repository queries serve it.
class RepositoryStore {
public:
    // The account's repository; an empty object when it holds nothing or the state cannot be read.
    static QJsonObject get(const QUuid& accountId);
    // Replaces the account's repository; an empty object removes it. False (with the reason) when
    // the state cannot be written.
    static bool put(const QUuid& accountId, const QJsonObject& repository, QString* error = nullptr);

    // The same on a state object already held under the state's lock.
    static QJsonObject get(const QJsonObject& state, const QUuid& accountId);
    static void put(QJsonObject& state, const QUuid& accountId, const QJsonObject& repository);

    static QString key(const QUuid& accountId);
};

} // namespace Platform
