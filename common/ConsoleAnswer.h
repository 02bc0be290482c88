#pragma once

#include <QString>

namespace ZUN::CLI {

// The answer a user types to a yes/no question of either program.
class ConsoleAnswer {
public:
    // One word from standard input (leading white space and empty lines skipped); empty at the
    // end of the input.
    static QString readWord();
    // "yes" or the single letter y, in any letter case; a longer word that begins with "yes" is no.
    static bool isYes(const QString& answer);
};

} // namespace ZUN::CLI
