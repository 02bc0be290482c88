#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include "definitions/RowTable.h"

// The service's settings that the settings commands of both programs offer, one row each. A plain
// setting is one value under one key of the settings store: its row holds the key, the rule of its
// value, and the words and texts of each program, and each program makes its one generic setting
// command of it. A setting whose value is not one text of the store (several keys changed together,
// a web call, a record of another component) names the class that each program keeps for it.
namespace ZUN::CLI {

// What a plain setting's value is, on the command line and in the store.
enum class SettingKind {
    // The words yes and no in any letter case, stored as true and false.
    Switch,
    // An unsigned decimal number stored as typed, or an unlimited word ("u", "unlimited") stored
    // as -1; a get shows a stored number above 0, and the row's other line for any other.
    Limit,
    // An unsigned decimal number from `least` to `most` in the store's unit; a program that takes it
    // in a larger unit stores the product, otherwise it stores the value as typed.
    Amount,
    // A signed decimal number from `least` to `most`, stored as typed; a get first replaces a stored
    // number below `least` (no number included) by the built-in value.
    Count,
    // A folder, made when it does not exist and stored as an absolute path; a get shows the
    // default chunk folder when none is stored.
    Folder,
    // Not a plain setting: each program has a class of its own for it.
    OwnClass,
};

// The settings that keep a class of their own in each program.
enum class SettingClass {
    None,
    // Two keys, and a confirmation asked of the vendor's e-mail service before they are stored.
    Notification,
    // The proxy record of the proxy component, its password encrypted.
    Proxy,
    // Four keys, with ports that must be free on this machine.
    WebAccess,
    // The mode kept by the symbolic-link mode component.
    SymlinksBackup,
    // The level of the product configuration and two keys of the store, stored together.
    Logging,
    // Two numbers under two keys, stored with one write.
    Connection,
    // The retention values, checked together.
    RetentionPolicy,
};

struct SettingRule {
    SettingKind kind;
    qint64 least;
    quint64 most;
    // A number below `least` is refused with the refusal text alone, not with the line that says
    // the values were not saved.
    bool belowLeastAlone;
};

// What a program says of a plain setting. `usage` is shown for an empty value (a folder's names the
// default folder as %1); `refused` for a value the rule refuses (a folder's: the folder cannot be
// made, %1 its path) and `refusedElse` when a new folder cannot be opened to every user. `shown` is
// the get line with the value as %1 (an amount's readable size as %2 where the program shows it);
// `shownElse` the line of an unlimited limit, or of a folder not stored (the default folder as %1).
// A switch confirms a new value with its `shown` line.
struct SettingTexts {
    const char* usage;
    const char* refused;
    const char* refusedElse;
    const char* shown;
    const char* shownElse;
};

// zunV2's words: the setting's name after "config get" and "config set"; a plain setting's value
// option, its description and value name, and the unit it takes the value in.
struct Gen2SettingWords {
    const char* name;
    const char* description;
    const char* optionShort;
    const char* optionLong;
    const char* optionDescription;
    const char* valueName;
    quint64 unit;
    SettingTexts texts;
};

// zun's words: the short and long names after "option -set" and "option -get", whether only the
// standalone product offers the setting, its place in zun's lists (they name the proxy before the
// chunk path, zunV2 after it), and the value option of a plain setting (a word of the option
// command's value options).
struct ClassicSettingWords {
    const char* shortName;
    const char* longName;
    const char* description;
    bool standaloneOnly;
    int place;
    const char* valueWord;
    SettingTexts texts;
};

// A null name leaves the setting out of that program.
struct SettingRow {
    QLatin1String key;
    SettingRule rule;
    SettingClass ownClass;
    Gen2SettingWords gen2;
    ClassicSettingWords classic;
};

using SettingTable = ZUN::RowTable<SettingRow>;

// Every setting, in the order zunV2 registers them.
extern const SettingTable Settings;

// A text of the table as the program shows it: every name, description and text of the rows is
// translated at its use, in this one context.
QString settingText(const char* text);

} // namespace ZUN::CLI
