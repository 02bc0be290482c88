#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The product's logging level, how many days log files are kept and the folder they are in.
class LoggingMode : public Option {
    Q_DECLARE_TR_FUNCTIONS(LoggingMode)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // Each reads one given value; false, after saying why, when it is refused.
    static bool readMode(const QString& text, int* level);
    static bool readRotation(const QString& text, int* days);
    static bool readPath(QString* path);
};

} // namespace ParseCommand
