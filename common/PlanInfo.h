#pragma once

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>
#include <QTextStream>

namespace ZUN::Info::Plan {
class Base;
class Schedule;
} // namespace ZUN::Info::Plan

namespace ZUN::CLI {

QString boolToString(bool value);

// The detail text of a plan, as the details commands of both programs print it: the plan's name,
// kind, ids and destination account, its notification settings, and what belongs to its kind.
// The destination account is looked up once, at construction; the text is built afresh from the
// plan and the branding values at every summary() call. Made only through create().
class PlanInfo {
    Q_DECLARE_TR_FUNCTIONS(ZUN::CLI::PlanInfo)

public:
    // A file backup or file restore plan gets its own detail object, every other plan the common
    // lines only; a null plan gives an object whose text is empty. Never null.
    static QSharedPointer<PlanInfo> create(QSharedPointer<const ZUN::Info::Plan::Base> plan);

    explicit PlanInfo(QSharedPointer<const ZUN::Info::Plan::Base> plan);
    virtual ~PlanInfo();
    PlanInfo(const PlanInfo&) = delete;
    PlanInfo& operator=(const PlanInfo&) = delete;

    virtual QString summary() const;
    QString notification() const;

    static QString scheduleInfo(const ZUN::Info::Plan::Schedule& schedule);
    static QString scheduleDailyInfo(const ZUN::Info::Plan::Schedule& schedule);
    static QString scheduleWeeklyInfo(const ZUN::Info::Plan::Schedule& schedule);
    static QString scheduleMonthlyInfo(const ZUN::Info::Plan::Schedule& schedule);
    static QString stopAfter(const ZUN::Info::Plan::Schedule& schedule);

protected:
    // One labelled line: the label (with its padding), the value and the line end.
    static QString line(const QString& label, const QString& value);
    // A heading line followed by one indented line per entry.
    static QString list(const QString& heading, const QStringList& entries);

    const QSharedPointer<const ZUN::Info::Plan::Base> plan;
    bool amazonS3Destination = false;
    bool amazonS3ChinaDestination = false;
    bool azureDestination = false;
    QString destinationName;
};

// Writes the detail text as it is; any line end after it is the caller's.
QTextStream& operator<<(QTextStream& stream, QSharedPointer<const PlanInfo> info);

} // namespace ZUN::CLI
