#pragma once

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QUuid>

namespace Platform {

// What the plan lists show of a plan's XML: its name, kind, storage account and schedule text.
// Reading and parsing every plan's XML costs far more than a list takes, so the summaries are
// remembered in service/plan-summaries.json, each with the size, modification time and inode of
// the file it was read from; a file that changed in any of these (an edit, a file put in place by
// hand) is read again. The file is only a memory: when it is lost or unreadable it is rebuilt.
class PlanSummaries {
public:
    struct Summary {
        // False when the file does not read as the plan it names.
        bool valid = false;
        QString name;
        int type = 0;
        int subtype = 0;
        QUuid storageId;
        QString schedule;
    };

    PlanSummaries();

    // The summary of the plan stored in `path`, read from the file when the remembered one is
    // stale; false when the file cannot be read.
    bool summary(const QUuid& id, const QString& path, Summary* summary);
    // Remembers what `xml`, just stored in `path`, holds.
    void store(const QUuid& id, const QString& path, const QString& xml);
    // Writes the remembered summaries back when any changed. After a walk through every plan file,
    // `forgetUnasked` drops the summaries of plans that are gone.
    void save(bool forgetUnasked = false);

    static QString path();

private:
    static Summary read(const QUuid& id, const QString& xml);
    static QJsonObject stamp(const QString& path);

    QJsonObject m_entries;
    QSet<QString> m_asked;
    bool m_changed = false;
};

} // namespace Platform
