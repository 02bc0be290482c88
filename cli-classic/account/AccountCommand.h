#pragma once

#include "cli-classic/CommandBase.h"

namespace Cli::Command {

// Common base of addaccount and editaccount: one option set for every storage type, each option
// stored in the option map under its own word.
class AccountCommand : public Base {
public:
    explicit AccountCommand(const QStringList& args);

protected:
    void registerArgs() override;
    // Registers a value option that stores the word after it under its own name.
    void registerValue(const QString& word);
};

} // namespace Cli::Command
