#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// The product's logging level, how many days log files are kept and the folder they are in.
class LoggingMode : public Option {
    Q_DECLARE_TR_FUNCTIONS(LoggingMode)
public:
    LoggingMode();

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // Each step stops the command when it returns false, after saying why.
    bool setMode(const QString& text);
    bool setRotation(const QString& text);
    void setPath(const QString& text);
};

} // namespace ParseCommand
