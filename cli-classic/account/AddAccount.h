#pragma once

#include "cli-classic/account/AccountCommand.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace ParseCommand {

// The addaccount command: parses the account options, shows help and keeps the managed mode to
// file-system accounts.
class AddAccount : public Cli::Command::AccountCommand {
public:
    explicit AddAccount(const QStringList& args);
    void exec() override;
};

void addAccount(const QStringList& args);

} // namespace ParseCommand

namespace stdln {
// Makes the account of the -st type, adds it and reports the outcome.
void add_account(QMap<QString, QString>& options);
} // namespace stdln
