#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The account commands and the add and edit groups. The cloud flag decides whether add and edit
// offer every storage type or only the file system.
class AccountGroup : public CommandGroupBase {
    Q_OBJECT
public:
    AccountGroup(QObject* parent, bool cloudAllowed);
};

} // namespace ZUN::CLI
