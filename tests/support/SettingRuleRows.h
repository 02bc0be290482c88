#pragma once

#include <QList>
#include <QString>

// Values and whether each rule of the settings both programs share accepts them: the classic
// and the second-generation settings commands, and the rules themselves, are tested on the same
// rows.
struct SettingRuleRow {
    const char* name;
    QString value;
    bool accepted;
};

namespace SettingRuleRows {

// 1 to 100, decimal.
QList<SettingRuleRow> threadCount();
// 0 and more; a negative number is refused apart from a word.
QList<SettingRuleRow> queueSize();
// A 32-bit number of at least 1.
QList<SettingRuleRow> positiveNumber();
// 0 to 65535.
QList<SettingRuleRow> proxyPort();

} // namespace SettingRuleRows
