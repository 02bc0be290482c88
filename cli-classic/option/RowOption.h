#pragma once

#include "cli-classic/option/Option.h"
#include "common/SettingTable.h"

namespace ParseCommand {

// A plain setting made from its row of the settings table: its names, the value option it reads,
// the rule its value must follow, the key it is stored under and the texts it shows all come from
// the row. zun takes amounts in bytes.
class RowOption : public Option {
public:
    // `valueKey` is the key of the row's value option in the values of Set().
    RowOption(const ZUN::CLI::SettingRow& row, int valueKey);

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    ZUN::CLI::SettingRow m_row;
    int m_valueKey;
};

} // namespace ParseCommand
