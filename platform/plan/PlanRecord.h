#pragma once

#include "definitions/PlanRecordKeys.h"

#include <QJsonObject>
#include <QString>

#include <array>

namespace ZUN::Info::Plan {

// The figures of a plan's record that the plan lists and the information objects show: the status,
// the last run with its figures, when and in which order the plan was made, and its profile.
struct PlanFigures {
    qint64 status = 0;
    qint64 lastRunStatus = 0;
    // As the record holds it; the plan object reads it as it reads the record.
    QString lastRunTime;
    qint64 lastDuration = 0;
    qint64 lastFileCount = 0;
    qint64 lastFileSize = 0;
    qint64 lastUploadedCount = 0;
    qint64 lastFailedCount = 0;
    QString lastRunMessage;
    QString progressSteps;
    QString created;
    qint64 order = 0;
    QString profile;
    double lastUploadedSize = 0;
};

// The one declaration of the figures of a plan's record: each field's key, the kind of its value
// and, for a whole number, the range it is read in (a value outside counts as missing, 0). Reading
// a record, the columns of the service's index of the records and the plan objects the commands
// read all follow this table.
class PlanRecord {
public:
    enum class Kind { Number, Text, Real };
    struct Field {
        const QString& key;
        Kind kind;
        qint64 minimum;
        qint64 maximum;
        // Where PlanFigures holds the value: the member of the field's kind.
        qint64 PlanFigures::*number;
        QString PlanFigures::*text;
        double PlanFigures::*real;
    };
    static constexpr int FieldCount = 14;
    static const std::array<Field, FieldCount>& fields();

    // The figures the record holds, each read as its field says; those of a plan that never ran
    // where the record holds none.
    static PlanFigures figuresOf(const QJsonObject& record);
};

} // namespace ZUN::Info::Plan
