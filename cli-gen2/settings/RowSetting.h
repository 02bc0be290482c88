#pragma once

#include "cli-gen2/settings/BaseValueSetting.h"
#include "common/SettingTable.h"

namespace ZUN::CLI {

// A plain setting made from its row of the settings table: its option, the rule its value must
// follow, the key it is stored under and the texts it shows all come from the row.
class RowSetting : public BaseValueSetting {
    Q_OBJECT
public:
    RowSetting(const SettingRow& row, SettingCommandType type);

    bool setOption() override;
    bool getOption() override;

private:
    SettingRow m_row;
};

} // namespace ZUN::CLI
