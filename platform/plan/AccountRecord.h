#pragma once

#include "definitions/AccountRecordKeys.h"

#include <QJsonObject>
#include <QString>

#include <array>

namespace ZUN::Info::Storage {

// The one declaration of the fields of a storage account's record: each field's key, the kind of
// its value, whether every record holds it, and whether its members are the account's parameters,
// of which those that KOR::Cloud::isSecretField names for the account's type are secret. Reading
// a stored account, the records the service stores and imports, the protection of their secrets
// and the keys of the account lists the commands read all follow this table.
class AccountRecord {
public:
    enum class Kind {
        // Text that reads as an account id.
        Id,
        Text,
        // A JSON number; the record's Type holds the number of a KOR::Cloud::Type.
        Number,
        Object,
    };
    enum class Presence { Required, Optional };
    struct Field {
        const QString& key;
        Kind kind;
        Presence presence;
        // Whether the field's object holds the account's parameters, the secret ones only in the
        // form SHARED::cryptNS gives them.
        bool holdsParameters;
    };
    static constexpr int FieldCount = 8;
    // In the order the fields are checked in.
    static const std::array<Field, FieldCount>& fields();

    // What is wrong with the record's fields, empty when nothing is: the first field that the
    // record lacks though every record holds it, or whose value is not of the field's kind.
    static QString faultOf(const QJsonObject& record);
};

} // namespace ZUN::Info::Storage
