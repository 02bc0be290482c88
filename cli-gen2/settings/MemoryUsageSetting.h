#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// The memory that multi-threaded operations may use: MB on the command line, bytes in the store.
class MemoryUsageSetting : public BaseValueSetting {
    Q_OBJECT
public:
    MemoryUsageSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
