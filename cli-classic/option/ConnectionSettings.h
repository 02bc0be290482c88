#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// How often and how far apart the service retries a connection.
class ConnectionSettings : public Option {
    Q_DECLARE_TR_FUNCTIONS(ConnectionSettings)
public:
    using Option::Option;

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // Checks one given number into *number; false, after saying why, when it is refused.
    static bool read(const QString& text, const QString& notANumber, const QString& notPositive, int* number);
};

} // namespace ParseCommand
