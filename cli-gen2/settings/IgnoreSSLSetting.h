#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"

namespace ZUN::CLI {

// Whether server certificates that cannot be verified are accepted: yes or no, stored as true or false.
class IgnoreSSLSetting : public BaseValueSetting {
    Q_OBJECT
public:
    IgnoreSSLSetting(const QString& name, const QString& description, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;
};

} // namespace ZUN::CLI
