#pragma once

#include "cli-gen2/CommandBase.h"
#include "cli-gen2/CommandType.h"
#include "definitions/CloudTypes.h"

#include <QSharedPointer>

namespace ZUN::CLI {

// Makes the account add or edit command of one storage type, named by the word of its row: the
// command of its family, which for the S3 families follows how the row's accounts choose their
// server.
class AccountFactory {
public:
    // Null for a row whose family has no account command.
    static QSharedPointer<CommandBase> create(const KOR::Cloud::ProviderRow& row, CommandType kind);
};

} // namespace ZUN::CLI
