#pragma once

#include <QJsonArray>
#include <QPair>
#include <QString>

namespace Platform {

// The stand-in service's queue of notifications for the programs: one JSON line each in
// service/notifications.jsonl, which moves to notifications.jsonl.1 at its size limit. A program
// follows it from the moment it begins to: what earlier and parallel runs posted before is not news
// to it, what they post after is, across a move of the file as well.
class NotificationQueue {
public:
    static QString path();

    // From now on, what is posted is news.
    void follow();
    // What was posted since follow() or the call before, oldest first: {"type", "message"} each.
    QJsonArray takeNew();

private:
    void readFrom(const QString& path, QJsonArray* posted);

    // The queue file being read (device and inode) and how far.
    QPair<quint64, quint64> m_file;
    qint64 m_offset = 0;
};

} // namespace Platform
