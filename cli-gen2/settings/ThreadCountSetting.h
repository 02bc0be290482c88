#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// The number of threads of backups and restores, 1 to 100.
class ThreadCountSetting : public BaseValueSetting {
    Q_OBJECT
public:
    ThreadCountSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
