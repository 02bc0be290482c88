#include "SettingRuleRows.h"

namespace SettingRuleRows {

QList<SettingRuleRow> threadCount() {
    return {
        {"1", QStringLiteral("1"), true},
        {"100", QStringLiteral("100"), true},
        {"leading zero", QStringLiteral("05"), true},
        {"0", QStringLiteral("0"), false},
        {"below 1", QStringLiteral("-3"), false},
        {"101", QStringLiteral("101"), false},
        {"word", QStringLiteral("many"), false},
    };
}

QList<SettingRuleRow> queueSize() {
    return {
        {"0", QStringLiteral("0"), true},
        {"large", QStringLiteral("900000"), true},
        {"-1", QStringLiteral("-1"), false},
        {"word", QStringLiteral("abc"), false},
    };
}

QList<SettingRuleRow> positiveNumber() {
    return {
        {"1", QStringLiteral("1"), true},
        {"largest", QStringLiteral("2147483647"), true},
        {"0", QStringLiteral("0"), false},
        {"negative", QStringLiteral("-2"), false},
        {"too large", QStringLiteral("2147483648"), false},
        {"word", QStringLiteral("ten"), false},
    };
}

QList<SettingRuleRow> proxyPort() {
    return {
        {"0", QStringLiteral("0"), true},        {"65535", QStringLiteral("65535"), true},
        {"-1", QStringLiteral("-1"), false},     {"65536", QStringLiteral("65536"), false},
        {"word", QStringLiteral("http"), false},
    };
}

} // namespace SettingRuleRows
