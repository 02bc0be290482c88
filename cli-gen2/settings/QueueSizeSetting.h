#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// The queue size of Glacier restores: 0 or more.
class QueueSizeSetting : public BaseValueSetting {
    Q_OBJECT
public:
    QueueSizeSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
