#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The configuration commands: export and import. The settings get and set groups, which a run
// reaches under "config" as well, are registered with the groups (GroupRegistry).
class ConfigGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit ConfigGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
