#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace ParseCommand {

// The plans the status command follows: each plan's record and its latest progress, marked
// when it has to be printed in the next pass. Several changes between two passes give one line
// with the latest values.
class StatusOutput : public QObject {
    Q_OBJECT
public:
    // Starts from the service's plan list; an empty table when the list cannot be had.
    explicit StatusOutput(QObject* parent);

    // Writes one status line per marked plan, in plan-id order, and clears the marks.
    void print();
    void setReportProgress2(const QMap<QString, QVariant>& message);

    // The status line of a plan record and its progress message (empty: no progress yet), as the
    // compact JSON text that QJsonDocument writes of the line's object. It is written directly:
    // building and writing a JSON object for each of thousands of plans costs the first pass most
    // of its time.
    static QByteArray statusLineText(const QJsonObject& planInfo, const QJsonObject& progress);
    // The same line of a plan whose record's "ID", "LastRunTime" and "LastRunStatus" read so.
    static QByteArray statusLineText(const QString& id, const QString& lastRunTime, int lastRunStatus,
                                     const QJsonObject& progress);
    // A signed 32-bit whole number, else 0; a JSON string, else an empty text.
    static int intValue(const QJsonValue& value);
    static QString textValue(const QJsonValue& value);

public slots:
    void onNotification(const QJsonDocument& document);

private:
    // What the line of a plan shows of its record, its latest progress, and whether it has to be
    // printed.
    struct Plan {
        bool updated = true;
        QString id;
        QString lastRunTime;
        int lastRunStatus = 0;
        QJsonObject progress;
    };
    static Plan planOf(const QJsonObject& planInfo);

    QMap<QUuid, Plan> m_plans;
};

// The refresh period in milliseconds for the -r/-refresh text: whole seconds above 0, computed
// in 64 bits; a period that is missing, not a number, not above 0 or beyond the timer's range is
// the default of 5 seconds.
int statusPeriodMs(const QString& seconds);
void statusHelpOutput();

} // namespace ParseCommand
