#pragma once

#include "cli-gen2/CommandBase.h"

namespace ZUN::CLI {

// Kept for the command set of the product; no group holds it, so no command line reaches it.
class RemoveApplication : public CommandBase {
    Q_OBJECT
public:
    explicit RemoveApplication(QObject* parent = nullptr);

    int process(const QStringList& arguments) override;
};

} // namespace ZUN::CLI
