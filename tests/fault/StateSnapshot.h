#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

// What later commands can see of a state folder, made comparable between runs: each file (its
// name and content) and the answers of a few reading commands. Ids the run made anew and time
// stamps read alike in every run; the databases are compared by their rows, not their pages.
// Left out: the log folder, the service's request journal and test script, the plan summary cache
// (db/cache.db, derived and made anew when it does not agree) and the lock files, which hold only
// the id of the process that last took them.
class StateSnapshot {
public:
    // `knownIds` are the ids of the fixture, kept as they are; every other id reads "{new}".
    explicit StateSnapshot(const QSet<QString>& knownIds = QSet<QString>())
        : m_knownIds(knownIds) {}

    void addFolder(const QString& folder, const QString& label);
    void addAnswer(const QString& command, int status, const QByteArray& output);

    // One line for each entry that differs from `other`: its name and how.
    QStringList differences(const StateSnapshot& other) const;
    bool isEmpty() const { return m_entries.isEmpty(); }
    // The names of the entries (a file's path from the state folder, "$ " and a reading command)
    // and each one's normalised content, for judges that take an entry apart.
    QStringList names() const { return m_entries.keys(); }
    QByteArray entry(const QString& name) const { return m_entries.value(name); }
    // The first line where the two texts part, from each side.
    static QString firstDifference(const QByteArray& mine, const QByteArray& theirs);

    QByteArray normalised(const QByteArray& text) const;

private:
    static bool isLeftOut(const QString& relative);
    QByteArray databaseRows(const QString& path) const;
    QJsonValue normalisedValue(const QJsonValue& value) const;
    QByteArray normalisedJson(const QByteArray& content,
                              QJsonDocument::JsonFormat format = QJsonDocument::Indented) const;
    QByteArray normalisedFile(const QString& relative, const QByteArray& content) const;

    QSet<QString> m_knownIds;
    QMap<QString, QByteArray> m_entries;
};
