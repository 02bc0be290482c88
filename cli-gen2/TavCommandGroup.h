#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// The root of the command tree in managed mode: version, the hidden uninstall notice and the command groups
// with only the file-system storage type.
class TavCommandGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit TavCommandGroup(QObject* parent);
};

} // namespace ZUN::CLI
