#pragma once

#include "cli-gen2/CommandBase.h"

namespace ZUN::CLI {

// Prints the product version; further words are not looked at.
class CommandVersion : public CommandBase {
    Q_OBJECT
public:
    explicit CommandVersion(QObject* parent = nullptr);
    static HelpLine helpLine();

    int process(const QStringList& arguments) override;
};

} // namespace ZUN::CLI
