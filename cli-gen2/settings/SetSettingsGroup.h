#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// config set: every setting, in set mode.
class SetSettingsGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit SetSettingsGroup(QObject* parent = nullptr);
    static HelpLine helpLine();
};

} // namespace ZUN::CLI
