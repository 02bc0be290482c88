/*
 * Prepares and inspects the service folder around account requests. writeScript() stores the
 * commands with the journal flag set, a test sends a request, for instance through saveAccount(),
 * and journal() or journalOf() reads back the recorded entries. clearJournal() removes the file,
 * so that a later read does not return entries of an earlier step.
 */
#pragma once

#include "common/UpdateAccount.h"
#include "platform/core/JsonFile.h"
#include "platform/defines/AppPath.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QtTest>

// Shared steps of the account request tests: the fault script and the journal.
namespace AccountTestSupport {

inline QString servicePath(const QString& name) {
    return ZUN::Defines::AppPath::to().service() + QLatin1Char('/') + name;
}

inline bool writeScript(const QJsonObject& commands = QJsonObject()) {
    return Platform::JsonFile::writeAtomic(servicePath(QStringLiteral("script.json")),
                                           QJsonObject{{"journal", true}, {"commands", commands}});
}

// Reads one JSON object per line. A missing file gives an empty list; a line that does not parse
// gives an empty object, which still counts as an entry.
inline QList<QJsonObject> journal() {
    QList<QJsonObject> entries;
    QFile file(servicePath(QStringLiteral("journal.jsonl")));
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd())
        entries.append(QJsonDocument::fromJson(file.readLine()).object());
    return entries;
}

inline QList<QJsonObject> journalOf(const QString& name) {
    QList<QJsonObject> found;
    for (const QJsonObject& entry : journal())
        if (entry.value("name").toString() == name)
            found.append(entry);
    return found;
}

inline void clearJournal() {
    QFile::remove(servicePath(QStringLiteral("journal.jsonl")));
}

inline QString accountFile(const QUuid& id) {
    return ZUN::Defines::AppPath::to().accounts() + QLatin1Char('/') +
           id.toString(QUuid::WithBraces).toLower() + QStringLiteral(".json");
}

// Saves an account through the request object and waits for its end; true when it succeeded.
inline bool saveAccount(const QUuid& id, KOR::Cloud::Type type, const QString& name,
                        const QJsonObject& params = QJsonObject()) {
    ZUN::CLI::UpdateAccount save(id, type, params, name, QStringLiteral("prefix"), QString(), nullptr);
    // Both spies are connected before exec(), so an error raised during it is counted. The save
    // succeeds only if finished() arrives within five seconds and no error() came before it.
    QSignalSpy finished(&save, &ZUN::CLI::UpdateAccount::finished);
    QSignalSpy failed(&save, &ZUN::CLI::UpdateAccount::error);
    if (!save.exec() || !finished.wait(5000))
        return false;
    return failed.isEmpty();
}

} // namespace AccountTestSupport
