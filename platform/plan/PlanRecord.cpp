/*
 * Reads a plan record's JSON into PlanFigures by walking a table instead of naming each field in
 * code. Each row joins a key to a pointer to the member that takes the value, and its kind tells
 * which of the three member pointers is set. A new figure needs a member, a row and a higher
 * FieldCount, and also a line in PlanObject::setFigures() if plan objects are to show it.
 */
#include "platform/plan/PlanRecord.h"

#include "platform/core/JsonNumber.h"

#include <limits>

namespace ZUN::Info::Plan {

namespace {

using Platform::JsonNumber;
namespace Key = ZUN::PlanRecordKey;

// Limits for the codes that PlanObject later casts to int. A status of 3000000000 is above
// 2147483647 and so counts as missing, 0, instead of being cut to some other code.
constexpr qint64 SmallLowest = std::numeric_limits<int>::min();
constexpr qint64 SmallHighest = std::numeric_limits<int>::max();

PlanRecord::Field number(const QString& key, qint64 PlanFigures::*member, qint64 minimum = JsonNumber::Lowest,
                         qint64 maximum = JsonNumber::Highest) {
    return PlanRecord::Field{key, PlanRecord::Kind::Number, minimum, maximum, member, nullptr, nullptr};
}

PlanRecord::Field text(const QString& key, QString PlanFigures::*member) {
    return PlanRecord::Field{key, PlanRecord::Kind::Text, 0, 0, nullptr, member, nullptr};
}

PlanRecord::Field real(const QString& key, double PlanFigures::*member) {
    return PlanRecord::Field{key, PlanRecord::Kind::Real, 0, 0, nullptr, nullptr, member};
}

} // namespace

const std::array<PlanRecord::Field, PlanRecord::FieldCount>& PlanRecord::fields() {
    // Built on the first call and then shared. The number of rows must equal FieldCount: a missing
    // row does not compile, because a Field's key is a reference and has no default.
    static const std::array<Field, FieldCount> table{
        number(Key::Status, &PlanFigures::status, SmallLowest, SmallHighest),
        number(Key::LastRunStatus, &PlanFigures::lastRunStatus, SmallLowest, SmallHighest),
        text(Key::LastRunTime, &PlanFigures::lastRunTime),
        number(Key::LastDuration, &PlanFigures::lastDuration),
        number(Key::LastFileCount, &PlanFigures::lastFileCount),
        number(Key::LastFileSize, &PlanFigures::lastFileSize),
        number(Key::LastUploadedCount, &PlanFigures::lastUploadedCount),
        number(Key::LastFailedCount, &PlanFigures::lastFailedCount),
        text(Key::LastRunMessage, &PlanFigures::lastRunMessage),
        text(Key::ProgressSteps, &PlanFigures::progressSteps),
        text(Key::Created, &PlanFigures::created),
        number(Key::Order, &PlanFigures::order, 0, JsonNumber::ExactLimit),
        text(Key::Profile, &PlanFigures::profile),
        real(Key::LastUploadedSize, &PlanFigures::lastUploadedSize),
    };
    return table;
}

PlanFigures PlanRecord::figuresOf(const QJsonObject& record) {
    PlanFigures figures;
    for (const Field& field : fields()) {
        switch (field.kind) {
        case Kind::Number:
            // The kind must be tested before the member pointer is used, as the other two pointers
            // of the row are null.
            figures.*field.number = JsonNumber::toInt64(record, field.key, 0, field.minimum, field.maximum);
            break;
        case Kind::Text:
            figures.*field.text = record.value(field.key).toString();
            break;
        case Kind::Real:
            figures.*field.real = record.value(field.key).toDouble();
            break;
        }
    }
    return figures;
}

} // namespace ZUN::Info::Plan
