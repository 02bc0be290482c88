#pragma once

#include <QString>

namespace ZUN::CLI {

// The download bar of the update check of both programs: each bar ends with a carriage return,
// so the next one overwrites it on the same line.
class ProgressBar {
public:
    // "[", 50 cells with "#" for the part done, "] ", the number and " %\r".
    static QString text(int percent);
    // Writes the bar on the console and flushes it, so that it shows at once.
    static void print(int percent);
};

} // namespace ZUN::CLI
