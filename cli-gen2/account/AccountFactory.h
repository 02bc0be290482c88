#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/CommandType.h"
#include "definitions/CloudTypes.h"

#include <QSharedPointer>
#include <QString>

namespace ZUN::CLI {

// Makes the account add or edit command of one storage type, named by the type's word.
class AccountFactory {
public:
    // Null for a type that has no account command yet; the group then offers no such word.
    static QSharedPointer<CommandBase> create(const QString& name, KOR::Cloud::Type type, CommandType kind);
};

} // namespace ZUN::CLI
