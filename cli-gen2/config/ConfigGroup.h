#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The configuration commands: export, import and the settings get and set groups.
class ConfigGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit ConfigGroup(QObject* parent = nullptr);
};

} // namespace ZUN::CLI
