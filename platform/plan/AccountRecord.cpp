/*
 * Checks a storage account's JSON record against one table of fields. faultOf() walks the table
 * from fields() in order, tests each value with isOfKind() and words the first mismatch with
 * nameOf(), so a caller learns of one fault at a time.
 */
#include "platform/plan/AccountRecord.h"

#include <QUuid>

namespace ZUN::Info::Storage {

namespace {

namespace Key = ZUN::AccountRecordKey;

using Kind = AccountRecord::Kind;
using Presence = AccountRecord::Presence;

bool isOfKind(const QJsonValue& value, Kind kind) {
    switch (kind) {
    case Kind::Id:
        // Text that does not parse as a UUID gives a null QUuid, so malformed ids fail here.
        return value.isString() && !QUuid(value.toString()).isNull();
    case Kind::Text:
        return value.isString();
    case Kind::Number:
        return value.isDouble();
    case Kind::Object:
        break;
    }
    return value.isObject();
}

QString nameOf(Kind kind) {
    switch (kind) {
    case Kind::Id:
        return QStringLiteral("an account id");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Number:
        return QStringLiteral("a number");
    case Kind::Object:
        break;
    }
    return QStringLiteral("an object");
}

} // namespace

const std::array<AccountRecord::Field, AccountRecord::FieldCount>& AccountRecord::fields() {
    // Field holds its key by reference, so the key strings must outlive this table, and the rows
    // must number exactly FieldCount to compile.
    static const std::array<Field, FieldCount> table{
        Field{Key::Id, Kind::Id, Presence::Required, false},
        Field{Key::DisplayName, Kind::Text, Presence::Required, false},
        Field{Key::Prefix, Kind::Text, Presence::Optional, false},
        Field{Key::Profile, Kind::Text, Presence::Optional, false},
        Field{Key::Created, Kind::Text, Presence::Optional, false},
        Field{Key::Modified, Kind::Text, Presence::Optional, false},
        Field{Key::Type, Kind::Number, Presence::Required, false},
        Field{Key::DetailParams, Kind::Object, Presence::Optional, true},
    };
    return table;
}

QString AccountRecord::faultOf(const QJsonObject& record) {
    for (const Field& field : fields()) {
        const QJsonValue value = record.value(field.key);
        // Only an absent key reads as undefined: an optional field holding JSON null still goes on
        // to the kind check and is a fault. An absent required field fails there too, so a missing
        // display name is reported as not being text.
        if (value.isUndefined() && field.presence == Presence::Optional)
            continue;
        if (!isOfKind(value, field.kind))
            return QStringLiteral("the value of %1 is not %2").arg(field.key, nameOf(field.kind));
    }
    return QString();
}

} // namespace ZUN::Info::Storage
