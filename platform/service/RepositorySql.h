#pragma once

#include "platform/service/RepositoryStore.h"
#include "platform/sql/Database.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QSqlQuery>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>

namespace Platform {

class StateStore;

// What the reader, the writer and the schema of the repository database share: the names of the
// JSON form, the texts of failures, the keys the tables keep, and the steps that run a statement.
// Internal to RepositoryStore.
namespace RepositorySql {

extern const QString Repositories;
extern const QString Bunches;
extern const QString Generations;
extern const QString RestorePoints;
extern const QString Files;
extern const QString Id;
extern const QString StartDate;
extern const QString Folder;
extern const QString File;

// Every failure names the database file, so that whoever reads it knows which file to look at.
QString failure(const QString& what, const QString& reason);
QString writeFailure(const QString& reason);
QString readFailure(const QString& reason);
// Hands the text to the caller, or logs it when the caller does not take one.
void note(QString* error, const QString& text);

// A bunch or generation id as the tables keep it, so that every spelling of a UUID finds it.
QString normalId(const QString& text);
QString normalId(const QUuid& id);
// A path without trailing slashes; the root folder stands for the whole restore point.
QString normalPath(QString path);
// The path as the content table keeps it: UTF-8 with every '/' as a 0 byte.
QByteArray sortKey(const QString& path);
QString pathOf(QByteArray key);
bool keyLess(const QByteArray& a, const QByteArray& b);
// A record as a row keeps it: without the list of its children.
QString recordText(QJsonObject record, const QString& children);
QJsonObject recordOf(const QVariant& text);
qint64 startMs(const QJsonObject& point);

// The connections of this process to the database, whose folder and private file are made first.
ZUN::SQL::DatabasePool* pool();
// Runs a prepared statement. One that did not prepare (a file that is no database, a damaged
// schema) keeps the reason as its error; running it would only say that there is no query.
bool run(QSqlQuery& query);
// Runs a statement that writes.
bool exec(QSqlQuery& query, QString* error);
// Runs a statement that reads.
bool read(QSqlQuery& query, QString* error);
// Whether the rows of a statement were walked to their end: a walk that stops at a damaged page
// is a failure, not the last row.
bool walked(const QSqlQuery& query, QString* error);

// Runs `work` in one write transaction: all of it lands, or none.
bool transaction(ZUN::SQL::DatabaseConnection& connection, const std::function<bool(QString*)>& work,
                 QString* error);
// Checks the connection and makes the tables, once a process; content that an older version kept
// in the state of `records` moves into them then.
bool ready(ZUN::SQL::DatabaseConnection& connection, StateStore& records, QString* error);

// The row of the restore point in `row`, 0 when there is none; false when it cannot be read.
bool pointRow(ZUN::SQL::DatabaseConnection& connection, const QUuid& accountId, const QUuid& bunchId,
              const QUuid& generationId, const QDateTime& startDate, qint64* row, QString* error);

// Replaces the account's whole repository with its JSON form (RepositoryStore::put).
bool store(ZUN::SQL::DatabaseConnection& connection, const QString& account, const QJsonObject& repository,
           QString* error);

} // namespace RepositorySql
} // namespace Platform
