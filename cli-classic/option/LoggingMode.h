#pragma once

#include "cli-classic/option/Option.h"

#include <QMap>

namespace ParseCommand {

// The product's logging level, how many days log files are kept and the folder they are in.
class LoggingMode : public Option {
    Q_DECLARE_TR_FUNCTIONS(LoggingMode)
public:
    LoggingMode();

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // Each reads one given value; false, after saying why, when it is refused.
    static bool readMode(const QString& text, int* level);
    static bool readRotation(const QString& text, int* days);
    static bool readPath(QString* path);
    // Stores the level (none when negative) and the settings values all together or not at all.
    static bool store(int level, const QMap<QString, QString>& values);
};

} // namespace ParseCommand
