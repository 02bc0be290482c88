#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The storage commands: what a storage account holds, its deep synchronisation and pruning.
class StorageGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit StorageGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
