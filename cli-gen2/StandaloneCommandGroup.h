#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The root of the command tree in standalone mode: version, check for updates and the command groups with
// every storage type.
class StandaloneCommandGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit StandaloneCommandGroup(QObject* parent);
};

} // namespace ZUN::CLI
