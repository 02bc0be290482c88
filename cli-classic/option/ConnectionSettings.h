#pragma once

#include "cli-classic/option/Option.h"

namespace ParseCommand {

// How often and how far apart the service retries a connection.
class ConnectionSettings : public Option {
    Q_DECLARE_TR_FUNCTIONS(ConnectionSettings)
public:
    ConnectionSettings();

    void Get() override;
    void Set(QHash<int, QString> values) override;

private:
    // Stores one given number; false, after saying why, when it is refused or cannot be stored.
    bool store(const QString& text, const QString& notANumber, const QString& notPositive,
               bool (*setter)(const QString&), const QString& confirmation);
};

} // namespace ParseCommand
