#pragma once

#include <QString>
#include <QStringList>

namespace ZUN::CLI {

// The option names (without dashes) of zunV2 whose values are secrets: its log writes their values
// as stars, and the process list of the diagnostic archive masks them in the command lines of
// running programs. The commands declare each option as logged or secret where they register it;
// this table says the same without building the command tree, so that a run learns it at no cost.
// A test builds every command of both modes and compares their declarations with the table.
class SecretOptions {
public:
    // In sorted order. Short names collide across commands (-a, -s, -c, -k, -p): a name is secret wherever
    // any command declares it so.
    static const QStringList& names();
    static bool contains(const QString& name);
};

} // namespace ZUN::CLI
