#include "StateSnapshot.h"

#include <QAtomicInt>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <algorithm>

namespace {

const QRegularExpression IdPattern(
    QStringLiteral("\\{?[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}\\}?"));
const QRegularExpression TimePattern(
    QStringLiteral("\\d{4}-\\d\\d-\\d\\d[T ]\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?(Z|[+-]\\d\\d:?\\d\\d)?"));
// Milliseconds since the epoch, as the records keep run starts and ends, and the compact stamps of
// the run history.
const QRegularExpression EpochPattern(QStringLiteral("\\b(1[6-9]\\d{11}(\\.\\d+)?|20\\d{12})\\b"));

// How long a run has lasted depends on the clock of the run that ended it.
bool isDuration(const QString& name) {
    return name.contains(QLatin1String("duration"), Qt::CaseInsensitive) ||
           name.contains(QLatin1String("elapsed"), Qt::CaseInsensitive);
}

QString idKey(const QString& id) {
    QString key = id.toLower();
    key.remove(QLatin1Char('{'));
    key.remove(QLatin1Char('}'));
    return key;
}

} // namespace

QString StateSnapshot::firstDifference(const QByteArray& mine, const QByteArray& theirs) {
    const QList<QByteArray> a = mine.split('\n');
    const QList<QByteArray> b = theirs.split('\n');
    for (int i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray left = i < a.size() ? a.at(i).trimmed() : QByteArray("(end)");
        const QByteArray right = i < b.size() ? b.at(i).trimmed() : QByteArray("(end)");
        if (left != right)
            return QStringLiteral("line %1: '%2', expected '%3'")
                .arg(i + 1)
                .arg(QString::fromUtf8(left.left(160)), QString::fromUtf8(right.left(160)));
    }
    return QStringLiteral("differs");
}

QByteArray StateSnapshot::normalised(const QByteArray& text) const {
    QString result = QString::fromUtf8(text);
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator ids = IdPattern.globalMatch(result);
    while (ids.hasNext()) {
        const QRegularExpressionMatch match = ids.next();
        out += result.mid(last, match.capturedStart() - last);
        out += m_knownIds.contains(idKey(match.captured())) ? match.captured().toLower()
                                                            : QStringLiteral("{new}");
        last = match.capturedEnd();
    }
    out += result.mid(last);
    out.replace(TimePattern, QStringLiteral("<time>"));
    out.replace(EpochPattern, QStringLiteral("<ms>"));
    return out.toUtf8();
}

// Normalised value by value, so that the members keep one order whatever ids the run made.
QJsonValue StateSnapshot::normalisedValue(const QJsonValue& value) const {
    if (value.isString())
        return QString::fromUtf8(normalised(value.toString().toUtf8()));
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : value.toArray())
            array.append(normalisedValue(item));
        return array;
    }
    if (!value.isObject())
        return value.isDouble()
                   ? QJsonValue(QString::fromUtf8(normalised(QByteArray::number(value.toDouble(), 'f', 0))))
                   : value;
    QJsonObject object;
    const QJsonObject source = value.toObject();
    for (auto it = source.constBegin(); it != source.constEnd(); ++it)
        object.insert(QString::fromUtf8(normalised(it.key().toUtf8())),
                      isDuration(it.key()) ? QJsonValue(QStringLiteral("<duration>"))
                                           : normalisedValue(it.value()));
    return object;
}

QByteArray StateSnapshot::normalisedJson(const QByteArray& content, QJsonDocument::JsonFormat format) const {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    if (error.error != QJsonParseError::NoError)
        return normalised(content);
    const QJsonValue value =
        normalisedValue(document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(format)
                           : QJsonDocument(value.toObject()).toJson(format);
}

QByteArray StateSnapshot::normalisedFile(const QString& relative, const QByteArray& content) const {
    if (relative.endsWith(QLatin1String(".json")))
        return normalisedJson(content);
    if (!relative.endsWith(QLatin1String(".jsonl")))
        return normalised(content);
    // One line a record, as the file keeps them, so that a difference names the record.
    QByteArray lines;
    for (const QByteArray& line : content.split('\n')) {
        if (!line.trimmed().isEmpty())
            lines += normalisedJson(line, QJsonDocument::Compact) + '\n';
    }
    return lines;
}

// A rollback journal left behind (its unlink at a commit failed) belongs to its database: the next
// open rolls it back, and the database's rows are compared as that open reads them.
bool StateSnapshot::isLeftOut(const QString& relative) {
    return relative.startsWith(QLatin1String("logs/")) ||
           relative == QLatin1String("service/journal.jsonl") ||
           relative == QLatin1String("service/script.json") ||
           relative.startsWith(QLatin1String("db/cache.db")) ||
           relative.endsWith(QLatin1String(".db-journal")) || relative.endsWith(QLatin1String(".lock")) ||
           relative.endsWith(QLatin1String("/.lock"));
}

void StateSnapshot::addFolder(const QString& folder, const QString& label) {
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        if (isLeftOut(relative))
            continue;
        const QString name = label + QString::fromUtf8(normalised(relative.toUtf8()));
        const bool database = relative.endsWith(QLatin1String(".db"));
        QFile file(path);
        const QByteArray content = database                         ? databaseRows(path)
                                   : file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                    : QByteArray("(unreadable)");
        m_entries.insert(name, database ? content : normalisedFile(relative, content));
    }
}

void StateSnapshot::addAnswer(const QString& command, int status, const QByteArray& output) {
    m_entries.insert(QStringLiteral("$ ") + command,
                     QByteArray("status ") + QByteArray::number(status) + '\n' + normalised(output));
}

// Every row of every table, in a fixed order; a database whose tables are all empty reads as one
// that was never made, as the programs take both alike. SQLite's own tables are left out: a row id
// handed out once is not handed out again, even when its row was taken back, and no command reads
// that counter.
QByteArray StateSnapshot::databaseRows(const QString& path) const {
    static QAtomicInt connections;
    const QString connection = QStringLiteral("snapshot-%1").arg(connections.fetchAndAddRelaxed(1));
    QStringList rows;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        if (!database.open())
            return QByteArray("(cannot open: ") + database.lastError().text().toUtf8() + ')';
        QSqlQuery tables(QStringLiteral("select name from sqlite_master where type = 'table' and name not "
                                        "like 'sqlite%' order by name"),
                         database);
        QStringList names;
        while (tables.next())
            names.append(tables.value(0).toString());
        for (const QString& table : names) {
            QSqlQuery query(QStringLiteral("select * from \"%1\"").arg(table), database);
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values.append(isDuration(query.record().fieldName(i)) ? QStringLiteral("<duration>")
                                                                          : query.value(i).toString());
                rows.append(QString::fromUtf8(
                    normalised((table + QStringLiteral(": ") + values.join(QLatin1Char('|'))).toUtf8())));
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (rows.isEmpty())
        return QByteArray();
    std::sort(rows.begin(), rows.end());
    return rows.join(QLatin1Char('\n')).toUtf8();
}

namespace {

// The notifications of a command and those of a run worker it started are written by two processes
// side by side, in whichever order they come to it: a record of lines is compared line by line
// whatever their order.
bool sameEntry(const QString& name, const QByteArray& mine, const QByteArray& theirs) {
    if (mine == theirs)
        return true;
    if (!name.endsWith(QLatin1String(".jsonl")))
        return false;
    QList<QByteArray> a = mine.split('\n');
    QList<QByteArray> b = theirs.split('\n');
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

QStringList StateSnapshot::differences(const StateSnapshot& other) const {
    QStringList lines;
    for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
        if (!other.m_entries.contains(it.key())) {
            if (!it.value().isEmpty())
                lines.append(it.key() + QStringLiteral(": left behind"));
        } else if (!sameEntry(it.key(), it.value(), other.m_entries.value(it.key()))) {
            lines.append(it.key() + QStringLiteral(": ") +
                         firstDifference(it.value(), other.m_entries.value(it.key())));
        }
    }
    for (auto it = other.m_entries.constBegin(); it != other.m_entries.constEnd(); ++it) {
        if (!m_entries.contains(it.key()) && !it.value().isEmpty())
            lines.append(it.key() + QStringLiteral(": missing"));
    }
    return lines;
}
