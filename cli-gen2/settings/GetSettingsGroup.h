#pragma once

#include "cli-gen2/CommandGroupBase.h"

namespace ZUN::CLI {

// config get: every setting, in get mode.
class GetSettingsGroup : public CommandGroupBase {
    Q_OBJECT
public:
    explicit GetSettingsGroup(QObject* parent = nullptr);
    static HelpLine helpLine();
};

} // namespace ZUN::CLI
